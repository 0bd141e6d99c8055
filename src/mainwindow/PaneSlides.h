#pragma once

// The two slides of the main window, apart from the window: the small preview pane rising under
// the library list and the details pane opening under the viewer, one timer step at a time. Each
// step grows the shared step width by 1.8 (fraction dropped); a slide that ends sets it back to 2.
namespace PaneSlides {

constexpr int kFirstStep = 2;

// The next step width: the previous one times 1.8, fraction dropped, at most `limit` when one is
// given (0: none).
int NextStep(int step, int limit = 0);

// ---- The small preview pane under the library list ----

struct Preview {
    int step = kFirstStep;
    int listTop = 0;
    int listHeight = 0;
    int paneTop = 0;
    int paneHeight = 0;
    bool paneVisible = false;
    bool running = true;
};
// The preview's step never passes this, and an opening pane stops once taller than kOpenHeight.
constexpr int kPreviewStepLimit = 150;
constexpr int kOpenHeight = 144;
// One step of the slide: the pane rises over the list's lower part (its bottom stays where it
// is) while opening, and sinks while closing; the list is cut back or given back its room when
// the slide ends.
Preview PreviewStep(Preview state, bool opening);

// ---- The details pane under the viewer ----

struct Details {
    int step = kFirstStep;
    // The viewer, with the part of its scroll bars and header that the slide moves.
    int viewerTop = 0;
    int viewerHeight = 0;
    int lastViewerHeight = 0; // the height the viewer shrinks back to when the pane opens
    bool hScrollVisible = true;
    int hScrollHeight = 0;
    int hScrollTop = 0;
    int headerHeight = 0; // the viewer's header band: 0 in icon mode
    int vScrollHeight = 0;
    int fillerTop = 0;
    int fillerHeight = 0;
    int splitterTop = 0;
    int splitterHeight = 0;
    int paneTop = 0;
    int paneHeight = 0;
    // The left column (library list and preview pane) the right column ends with.
    int listTop = 0;
    int listHeight = 0;
    int previewHeight = 0;
    int windowHeight = 0;
    // What the window does after the step.
    bool running = true;
    int viewerResizes = 0; // how often the viewer lays itself out again in this step
};
// The closing slide ends with the splitter this far above the window's bottom edge.
constexpr int kClosedGap = 37;
// One step: opening shrinks the viewer towards lastViewerHeight and lets the pane follow the
// splitter; closing grows the viewer until the splitter reaches the window's bottom, then lays
// the closed state out.
Details DetailsStep(Details state, bool opening);

} // namespace PaneSlides

/*
 * Shows the progress of a domain import on a ProgressSheet: a bar for the part of the file read, a
 * count of imported domains and a text for the current stage. The constructor gives the base class
 * its texts and button, then makeControls adds the bar and the count. SetProgress serves the
 * reading; SetStage switches the texts and announces the change through StageChanged.
 */
#include "exchange/WNDImportProgress.h"

#include "app/Localizable.h"
#include "app/SystemFonts.h"
#include "app/kCommonStrings.h"
#include "controls/SheetWell.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

namespace {
// The bar counts in steps of this many parts of the file.
constexpr int kBarSteps = 1000;

QString Text(const char *name, const char *english)
{
    return Localizable::Lookup("WNDImportProgress", name, QString::fromUtf8(english));
}
} // namespace

// These texts are functions rather than constants, so each is looked up at the moment it is used;
// "^0" marks the place that Localizable::Filled fills.
QString WNDImportProgress::kImporting() { return Text("kImporting", "Importing domains..."); }
QString WNDImportProgress::kImportingExpl()
{
    return Text("kImportingExpl", "Sitemarq is importing the domains of \"^0\". Cancel leaves the library as it was.");
}
QString WNDImportProgress::kImportedSoFar() { return Text("kImportedSoFar", "^0 domains imported"); }
QString WNDImportProgress::kSaving() { return Text("kSaving", "Saving the domains in the library..."); }
QString WNDImportProgress::kShowing() { return Text("kShowing", "Showing the domains..."); }

WNDImportProgress::WNDImportProgress(const QString &fileName, QWidget *parent)
    : ProgressSheet({.size = kSize,
                     .title = kImporting(),
                     .heading = kImporting(),
                     .explanation = Localizable::Filled(kImportingExpl(), {fileName}),
                     .buttonCaption = kCommonStrings::kCancel(),
                     .buttonFrame = QRect(359, 172, 80, 20)},
                    WhileWorking::LetGo, parent)
{
    makeControls();
}

void WNDImportProgress::makeControls()
{
    QWidget *content = centralWidget();

    // The count is placed in the well, at its place in the window.
    const SheetWell well = SheetWell::Make(content, QRect(37, 106, 385, 20), kBarSteps);
    ImageWell1 = well.well;
    ProgressBar1 = well.bar;

    txtCount = new QLabel(ImageWell1);
    txtCount->setObjectName(QStringLiteral("txtCount"));
    txtCount->setTextFormat(Qt::PlainText);
    txtCount->setFont(SystemFonts::SmallSystem());
    // The frame is written in window coordinates but the label is a child of the well, so the
    // well's position is taken off: with a well at (20, 96) the label would sit at (17, 35).
    txtCount->setGeometry(QRect(37, 131, 385, 16).translated(-ImageWell1->pos()));
    SetProgress(0, 0, 0);
}

void WNDImportProgress::SetProgress(qint64 read, qint64 total, int imported)
{
    // Multiplied before dividing, in 64 bits: 300 of 1200 gives 300 * 1000 / 1200 = 250, where
    // dividing first would give 0. A total of 0 shows an empty bar, and a count beyond the total
    // stops at 1000.
    const int value = total > 0 ? int(qBound<qint64>(0, read * kBarSteps / total, qint64(kBarSteps))) : 0;
    if (ProgressBar1->value() != value)
        ProgressBar1->setValue(value);
    txtCount->setText(Localizable::Filled(kImportedSoFar(), {QLocale().toString(imported)}));
}

void WNDImportProgress::SetStage(Stage stage)
{
    // Once reading is over the bar is filled and the button goes dead, so the import can no longer
    // be cancelled from here.
    if (stage != Stage::Reading) {
        ProgressBar1->setValue(ProgressBar1->maximum());
        PushButton1->setEnabled(false);
        StaticText1->setText(stage == Stage::Saving ? kSaving() : kShowing());
    } else {
        StaticText1->setText(kImporting());
    }
    // Paints at once instead of waiting for the event loop, so the new text is visible even if the
    // caller goes straight on to long work.
    repaint();
    emit StageChanged(stage);
}

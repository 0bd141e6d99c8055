#pragma once

#include <QString>

#include <functional>

class QWebEnginePage;

// The domain report: the details page of one domain saved as a PDF file.
namespace DomainReport {

// The file name the save dialog suggests: the stored name without its first "http://" (letter
// case ignored), every "/" made a "-" so that the name stays one file, then " Report.pdf".
QString SuggestedName(const QString &storedName);

// Prints `page` as it shows now into a PDF document and puts it at `path` whole, or leaves an
// existing file there unchanged. `done` is called once, later, with an empty text after success
// or the reason of the failure.
void Save(QWebEnginePage *page, const QString &path, std::function<void(const QString &error)> done);

} // namespace DomainReport

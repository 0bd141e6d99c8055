#include "mainwindow/DomainReport.h"

#include "platform/Basic.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSaveFile>
#include <QWebEnginePage>

namespace DomainReport {

namespace {
// Room around the page on paper, in millimetres.
constexpr double kMarginMm = 10;
} // namespace

QString SuggestedName(const QString &storedName)
{
    QString name = Basic::Replace(storedName, QStringLiteral("http://"), QString());
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name + QStringLiteral(" Report.pdf");
}

void Save(QWebEnginePage *page, const QString &path, std::function<void(const QString &error)> done)
{
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    // The document comes back as data, so that the file is written whole or not at all and a
    // failure can be told with its reason.
    page->printToPdf(
        [path, done = std::move(done)](const QByteArray &pdf) {
            if (pdf.isEmpty()) {
                done(QStringLiteral("The page could not be printed."));
                return;
            }
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
                done(file.errorString());
                return;
            }
            done(QString());
        },
        layout);
}

} // namespace DomainReport

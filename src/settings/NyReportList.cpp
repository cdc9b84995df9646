/*
 * Shows the banner and a short text asking for bug reports, whose mail link takes its address from
 * the config file only when the value passes a strict pattern. CreatePage builds the two lines and
 * emits them to the host; DeletePage hides them, deletes them later and nulls the pointers, so the
 * getters return null between showings.
 */
#include "settings/NyReportList.h"

#include "core/NyConfigFile.h"
#include "core/NyHtmlParser.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyInfoWidget.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

const QString builtInAddress = QStringLiteral("nyvora-bugs@example.org");

}

NyReportList::NyReportList() = default;

NyReportList::~NyReportList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyReportList::DeletePage(nullptr);
    }
}

// The file is read on every call, so a changed address is seen the next time the text is built.
QString NyReportList::reportAddress()
{
    const QSettings settings(NyConfigFile::path(), QSettings::IniFormat);
    const QString value = settings.value(QStringLiteral("report/address")).toString().trimmed();
    // One plain address: nothing that could change the link or add headers
    // to the mail it starts.
    static const QRegularExpression mail(QStringLiteral("^[A-Za-z0-9._%+-]{1,64}@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    if (value.size() > 254 || !mail.match(value).hasMatch())
        return builtInAddress;
    return value;
}

QString NyReportList::reportText()
{
    // The translated sentences are joined with HTML breaks and end with the mail link.
    return tr("You found a bug ?") + QLatin1String("<br>") + tr("You want to join the team ?")
        + QLatin1String("<br>") + tr("You have a suggestion ?") + QLatin1String("<br><br>") + QLatin1String("<b>")
        + tr("Contact me") + QLatin1String("</b>") + QLatin1String(" : ")
        + NyHtmlParser::instance()->makeMailLink(reportAddress());
}

void NyReportList::CreatePage(QObject* newHost, NyPageList* previous)
{
    // Set before the base CreatePage, so the title is in place when the base builds the page.
    setTitle(tr("Report"));
    NyTitle_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyReportList - CreatePage\n");
    banner = new NyPictureWidget(QStringLiteral("nyData/nyLogo/bannerNyvora.png"), QSize(0, 0));
    bannerLine = new NyItemWidget;
    bannerLine->addWidget(banner, 0);
    Q_EMIT addWidget(*bannerLine, 0, Qt::Alignment());
    info = new NyInfoWidget(NyHtmlSanitizer::clean(reportText()));
    Q_EMIT addWidget(*info, 0, Qt::Alignment());
}

void NyReportList::DeletePage(NyPageList* next)
{
    // Read before the base teardown, which decides whether there is anything to delete.
    const bool wasShown = shown;
    NyTitle_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyReportList - DeletePage\n");
    for (QWidget* widget : { static_cast<QWidget*>(banner.data()), static_cast<QWidget*>(bannerLine.data()),
                             static_cast<QWidget*>(info.data()) }) {
        if (!widget)
            continue;
        // Hidden at once, so nothing stays visible until the deferred delete runs.
        widget->hide();
        widget->deleteLater();
    }
    banner = nullptr;
    bannerLine = nullptr;
    info = nullptr;
}

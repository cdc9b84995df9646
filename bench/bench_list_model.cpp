// Figures of the item-model list framework: 10,000 contact-like rows of mixed
// heights (a pooled picture and two texts each) are made, put in a list inside
// a scroll area, and the visible part is painted at every step of a scroll
// from the top to the bottom. Making the rows is timed apart from building the
// list: most of it is the picture pool's registration of each row's picture.
#include "NyBenchMode.h"
#include "NyTestSupport.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "widgets/listmodel/NyBaseDelegate.h"
#include "widgets/listmodel/NyBaseItem.h"
#include "widgets/listmodel/NyBaseModel.h"
#include "widgets/listmodel/NyPictureComponent.h"
#include "widgets/listmodel/NyTextComponent.h"
#include "widgets/listmodel/NyViewWidget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A contact line: photo at the left, nick above, status message below.
class ContactRow : public NyBaseItem
{
public:
    ContactRow(NyBaseModel* model, int index, const QString& photoPath)
        : NyBaseItem(model)
        , photo(this, photoPath, QSize(sides[index % 3], sides[index % 3]), false, true)
        , nick(QStringLiteral("Contact number %1").arg(index), this, false)
        , status(QStringLiteral("Status message of contact %1, somewhat long to be cut").arg(index), this, false)
    {
        itemHeight = sides[index % 3] + 4;
        nick.setBold(true);
        status.setColor(NyStyle::instance()->softTextColor);
    }

    int heightForWidth(int) override { return itemHeight; }

    void draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) override
    {
        const QRect r = option.rect;
        NyPainterController* look = NyPainterController::instance();
        if (hovered)
            look->paintItemBackground(*painter, QRectF(r), 4);
        const int side = r.height() - 4;
        photo.draw(painter, QRect(r.left() + 2, r.top() + 2, side, side), 0);
        const int textLeft = r.left() + side + 8;
        const int half = r.height() / 2;
        nick.draw(painter, QRect(textLeft, r.top() + 2, r.right() - textLeft - 4, half - 2), Qt::AlignLeft | Qt::AlignBottom);
        status.draw(painter, QRect(textLeft, r.top() + half, r.right() - textLeft - 4, half - 2), Qt::AlignLeft | Qt::AlignTop);
    }

    // Three kinds of rows, as a contact list mixes them.
    static constexpr int sides[] = { 32, 48, 64 };
    NyPictureComponent photo;
    NyTextComponent nick;
    NyTextComponent status;
};

// A list that receives rows in bursts, as a contact list does at log-in:
// refreshes wait for the refresh timer, so a burst is measured once.
class BurstModel : public NyBaseModel
{
public:
    using NyBaseModel::NyBaseModel;
    void refreshView() override
    {
        if (!refreshTimer.isActive())
            refreshTimer.start(0);
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

struct Figures {
    double created = 0, appended = 0, built = 0, median = 0, slowest = 0;
    size_t frames = 0;
    int total = 0;
    QSize viewport;
};

template <class Model>
Figures run(const QStringList& photos, bool paint)
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* view = new NyViewWidget(content);
    Model model(view);
    NyBaseDelegate delegate;
    view->setModelDelegate(&model, &delegate);
    column->addWidget(view);
    area.setWidget(content);
    area.resize(320, 600);
    area.show();
    QApplication::processEvents();

    Figures figures;
    const int rows = 10000;
    QElapsedTimer clock;
    clock.start();
    std::vector<ContactRow*> made;
    made.reserve(rows);
    for (int i = 0; i < rows; ++i)
        made.push_back(new ContactRow(&model, i, photos.at(i % photos.size())));
    figures.created = clock.nsecsElapsed() / 1e6;
    for (ContactRow* row : made)
        model.appendItem(row);
    figures.appended = clock.nsecsElapsed() / 1e6;
    // Pending refreshes and the view's own layout run with the events.
    QApplication::processEvents();
    view->doItemsLayout();
    figures.built = clock.nsecsElapsed() / 1e6;
    figures.total = model.totalHeight;
    if (!paint)
        return figures;

    QScrollBar* bar = area.verticalScrollBar();
    QWidget* viewport = area.viewport();
    figures.viewport = viewport->size();
    QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    const int step = viewport->height() / 3;
    for (int y = 0;; y += step) {
        bar->setValue(std::min(y, bar->maximum()));
        QApplication::processEvents();
        frame.fill(Qt::white);
        QElapsedTimer paintClock;
        paintClock.start();
        viewport->render(&frame);
        times.push_back(paintClock.nsecsElapsed() / 1e6);
        if (y >= bar->maximum())
            break;
    }
    figures.frames = times.size();
    figures.median = median(times);
    figures.slowest = *std::max_element(times.begin(), times.end());
    return figures;
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    NyTest::enterWorkFolder();
    NyLog::instance()->enabled = false;
    NyStyle::instance()->init();

    // A few photos shared by many contacts, as the status default pictures are.
    QStringList photos;
    const QStringList avatars = QDir(NyStyle::instance()->avatarFolder).entryList({ QStringLiteral("*.png") });
    for (const QString& avatar : avatars)
        photos.append(NyStyle::instance()->avatarFolder + avatar);
    if (photos.isEmpty())
        photos.append(NyStyle::instance()->defaultPicture);

    // A first round only warms the allocator up; the program has been
    // running for a while before a list gets this long. Quick mode skips it.
    if (!NyBench::quick())
        run<BurstModel>(photos, false);
    const Figures burst = run<BurstModel>(photos, true);
    const Figures single = run<NyBaseModel>(photos, false);

    std::printf("10000 contact rows (pooled picture and two texts; 36, 52 and 68 px high), total height %d px\n",
                burst.total);
    std::printf("rows made: %.1f ms (%.1f ms in the second list)\n", burst.created, single.created);
    std::printf("list built from the rows, refreshed once for the burst: %.1f ms (appended %.1f ms, laid out %.1f ms)"
                "  target < 150 ms\n",
                burst.built - burst.created, burst.appended - burst.created, burst.built - burst.appended);
    std::printf("list built from the rows, refreshed after every row:    %.1f ms (appended %.1f ms, laid out %.1f ms)\n",
                single.built - single.created, single.appended - single.created, single.built - single.appended);
    std::printf("scrolling %dx%d top to bottom: %zu frames, median %.2f ms, slowest %.2f ms  target median < 8 ms\n",
                burst.viewport.width(), burst.viewport.height(), burst.frames, burst.median, burst.slowest);
    NyBench::printVerdict(burst.built - burst.created < 150.0 && burst.median < 8.0);
    return 0;
}

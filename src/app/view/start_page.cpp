/*
 * Builds a rich-text page of links and turns a click on one back into a call of the owner's
 * callbacks. The words, the link colour and the link targets are all baked into one markup string,
 * so a change of words or palette builds it anew. An event filter on the parent keeps the page as
 * large as the area it covers.
 */
#include "app/view/start_page.h"

#include <QEvent>
#include <QUrl>

#include "app/view/view_colours.h"

namespace vokra {

namespace {

const QString SEARCH_LINK = QStringLiteral("search:");
const QString BOOK_LINK = QStringLiteral("book:");

}  // namespace

QString start_page_markup(const QStringList& recent, const QColor& link) {
    const QString open_link = "<a style=\"color:" + link.name() + "\" href=\"";
    QString words;
    for (const QString& word : recent) {
        // Empty only before the first word, so the separator goes between words and never leads.
        if (!words.isEmpty()) words += QStringLiteral("　");
        // Percent-encoding leaves pure ASCII, so Latin-1 loses nothing and no quote in a word can
        // end the href.
        words += open_link + SEARCH_LINK + QString::fromLatin1(QUrl::toPercentEncoding(word)) + "\">" +
                 word.toHtmlEscaped() + "</a>";
    }
    if (words.isEmpty()) words = QStringLiteral("（まだありません）");
    // The links first: at a large size the page may be taller than the area.
    return QStringLiteral("<p><b>最近調べた単語</b><br>") + words + "</p><p><b>" + open_link + BOOK_LINK +
           "\">単語帳を開く</a></b></p>"
           "<p><b>検索のしかた</b><br>上の欄にウクライナ語の単語を入力して Enter キーを押します。"
           "Esc キーで検索を中止します。Ctrl+L か F6 で入力欄に戻ります。</p>";
}

StartPage::StartPage(QWidget* area, Actions actions) : QLabel(area), actions_(std::move(actions)) {
    setObjectName("start_page");
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(12);
    setAutoFillBackground(false);
    connect(this, &QLabel::linkActivated, this, [this](const QString& link) { follow(link); });
    area->installEventFilter(this);
    // The filter sees only later resizes, so the present size is taken here.
    setGeometry(area->rect());
    render();
}

void StartPage::set_recent(const QStringList& words) {
    recent_ = words;
    render();
}

// The links take the result view's heading colour, which keeps its contrast on a dark background.
void StartPage::render() {
    setText(start_page_markup(recent_, view_colours(parentWidget()->palette().color(QPalette::Base)).head));
}

void StartPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) render();
    QLabel::changeEvent(event);
}

void StartPage::follow(const QString& link) {
    if (link == BOOK_LINK) {
        actions_.open_book();
    } else if (link.startsWith(SEARCH_LINK)) {
        // Undoes the markup's encoding: "search:%D0%BA" loses its 7-character prefix and gives
        // "к". A link of neither kind does nothing.
        actions_.search(QUrl::fromPercentEncoding(link.mid(SEARCH_LINK.size()).toLatin1()));
    }
}

bool StartPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // The base's result is passed on, so the area still handles its own resize.
    return QLabel::eventFilter(watched, event);
}

}  // namespace vokra

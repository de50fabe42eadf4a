/*
 * Lays a start page over the result view's viewport while the document is empty, and fills it with
 * recent words on refresh(). The words arrive in a callback from the history client, while
 * visibility follows the view's textChanged signal, so the two are independent.
 */
#include "app/window/start_screen.h"

#include <QStringList>

#include <vector>

#include "app/view/result_view.h"
#include "app/view/start_page.h"
#include "app/window/window_context.h"
#include "lookup/history_client.h"

namespace vokra {

namespace {

constexpr int RECENT_WORDS = 5;

}  // namespace

StartScreen::StartScreen(WindowContext& context, HistoryClient& history, Actions actions)
    : QObject(context.window), context_(context), history_(history) {
    page_ = new StartPage(context_.view->viewport(),
                          {[search = actions.search](const QString& word) { search(word.toStdString()); },
                           std::move(actions.open_book)});
    connect(context_.view, &ResultView::textChanged, this, [this] { follow_view(); });
    // textChanged reports only later changes, so the state at construction is set by hand.
    follow_view();
}

void StartScreen::refresh() {
    history_.recent_words(RECENT_WORDS, [this](std::vector<std::string> words) {
        QStringList recent;
        for (const std::string& word : words) recent.push_back(QString::fromStdString(word));
        page_->set_recent(recent);
    });
}

void StartScreen::follow_view() { page_->setVisible(context_.view->document()->isEmpty()); }

}  // namespace vokra

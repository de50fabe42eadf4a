#pragma once

#include <QObject>

#include <functional>
#include <string>

namespace vokra {

class HistoryClient;
class StartPage;
struct WindowContext;

// The start page over the empty result area: it stays while the view is empty, lists the last
// words the store knows, and its links search a word or open the word book.
class StartScreen : public QObject {
public:
    struct Actions {
        std::function<void(const std::string& word)> search;
        std::function<void()> open_book;
    };

    StartScreen(WindowContext& context, HistoryClient& history, Actions actions);

    // Asks the store for the last words looked up.
    void refresh();

private:
    void follow_view();

    WindowContext& context_;
    HistoryClient& history_;
    StartPage* page_;
};

}  // namespace vokra

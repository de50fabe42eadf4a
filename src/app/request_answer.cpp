/*
 * Passes a request on to the window; a text takes precedence, and request.word is then ignored.
 */
#include "app/request_answer.h"

#include "app/window/main_window.h"
#include "app/window/reading_pane.h"

namespace vokra {

void answer_request(MainWindow& window, const InstanceRequest& request) {
    if (!request.text) return window.look_up(request.word);
    window.look_up(std::nullopt);
    window.reading().open_with(*request.text);
}

}  // namespace vokra

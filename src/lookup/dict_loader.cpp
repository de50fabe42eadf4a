/*
 * Fetches the site's dictionary list and hands the outcome to the GUI thread through the owner
 * queue. start_dict_loader only moves its arguments into a detached thread; load_dicts makes the
 * blocking request there, and each of its paths ends in one post.
 */
#include "lookup/dict_loader.h"

#include <exception>
#include <thread>

#include "lookup/owner_queue.h"
#include "lookup/site_address.h"

namespace vokra {

void load_dicts(VokraSearcher& searcher, OwnerQueue& queue, ApplyList apply, ShowFailure fail) {
    if (site_address_unset(searcher.base_url())) {
        queue.post([fail = std::move(fail)] { fail(UNSET_SITE_STATUS); });
        return;
    }
    DictionaryList list;
    try {
        list = searcher.dictionaries();
    } catch (const std::exception& e) {
        // The text is built before posting, because `e` is gone by the time the closure runs.
        queue.post([fail = std::move(fail), text = std::string("サイトに接続できません: ") + e.what()] { fail(text); });
        return;
    }
    queue.post([apply = std::move(apply), list = std::move(list)] { apply(list); });
}

void start_dict_loader(std::shared_ptr<VokraSearcher> searcher, std::shared_ptr<OwnerQueue> queue, ApplyList apply,
                       ShowFailure fail) {
    // `mutable` lets the lambda move its captured callbacks on; as const captures they would be
    // copied.
    std::thread([searcher = std::move(searcher), queue = std::move(queue), apply = std::move(apply),
                 fail = std::move(fail)]() mutable { load_dicts(*searcher, *queue, std::move(apply), std::move(fail)); })
        .detach();
}

}  // namespace vokra

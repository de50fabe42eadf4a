#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "site/searcher.h"

namespace vokra {

class OwnerQueue;

using DictionaryList = std::vector<DictionaryEntry>;
using ApplyList = std::function<void(DictionaryList)>;
using ShowFailure = std::function<void(std::string)>;

// The loader's work: asks the site for its dictionaries and posts exactly one closure to the
// GUI thread, `apply` with the list or `fail` with the status text of the failure. A build
// without a site address asks nothing and gives that status text.
void load_dicts(VokraSearcher& searcher, OwnerQueue& queue, ApplyList apply, ShowFailure fail);

// Runs load_dicts on a detached thread, which keeps the searcher and the queue alive for as
// long as it runs.
void start_dict_loader(std::shared_ptr<VokraSearcher> searcher, std::shared_ptr<OwnerQueue> queue, ApplyList apply,
                       ShowFailure fail);

}  // namespace vokra

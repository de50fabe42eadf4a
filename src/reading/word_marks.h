#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "history/store.h"
#include "reading/reading_plan.h"

namespace vokra {

// What the history knows of each distinct word of a plan (by index into ReadingPlan::words),
// and how many of the text's dictionary forms were never looked up.
struct ReadingMarks {
    std::vector<WordStanding> words;
    std::size_t unseen = 0;
};

// Asks the store once for every word's dictionary form and its own key: a word counts as looked
// up or in the book when either is, and has the gloss of its dictionary form, or else of itself.
// Runs on the store's thread (StoreThread); throws StoreError as the store does.
ReadingMarks mark_words(const ReadingPlan& plan, HistoryStore& store);

// The pane's count of the words never looked up: "未確認 12語".
std::string unseen_label(std::size_t unseen);

}  // namespace vokra

#include "engine/store/prefs_store.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/store/pref_text.h"

namespace eng {

namespace {

std::string_view withArticle(PrefKind k) {
    switch (k) {
        case PrefKind::Int:
            return "an int";
        case PrefKind::Float:
            return "a float";
        case PrefKind::String:
            return "a string";
    }
    return "a value";
}

// A stored text as the log shows it: quoted and escaped, and cut short, since a save can hold long lists.
std::string shown(std::string_view text) {
    constexpr size_t kMax = 80;
    if (text.size() <= kMax) return fmt::format("{:?}", text);
    // An 81-byte text keeps at most its first 77 bytes, leaving room for the dots; quotes and
    // escapes come on top of the 80.
    size_t cut = kMax - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return fmt::format("{:?}...", text.substr(0, cut));
}

}  // namespace

std::string_view prefKindName(PrefKind k) {
    switch (k) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::String:
            return "string";
    }
    return "string";
}

std::optional<PrefKind> prefKindFromName(std::string_view name) {
    for (PrefKind k : {PrefKind::Int, PrefKind::Float, PrefKind::String})
        if (prefKindName(k) == name) return k;
    return std::nullopt;
}

// A missing key gives the default silently; a wrong kind or unreadable text is logged first. Kinds
// are not converted, so a float entry "3" does not read as an int, and the entry itself stays as
// it was.
int32_t PrefsStore::getInt(std::string_view key, int32_t def) const {
    const PrefEntry* e = find(key);
    if (!e) return def;
    if (e->kind == PrefKind::Int)
        if (auto v = parsePrefInt(e->value)) return *v;
    warn(*e, PrefKind::Int, std::to_string(def));
    return def;
}

float PrefsStore::getFloat(std::string_view key, float def) const {
    const PrefEntry* e = find(key);
    if (!e) return def;
    if (e->kind == PrefKind::Float)
        if (auto v = parsePrefFloat(e->value)) return *v;
    warn(*e, PrefKind::Float, formatPrefFloat(def));
    return def;
}

std::string PrefsStore::getString(std::string_view key, std::string_view def) const {
    const PrefEntry* e = find(key);
    if (!e) return std::string(def);
    if (e->kind == PrefKind::String) return e->value;
    warn(*e, PrefKind::String, shown(def));
    return std::string(def);
}

void PrefsStore::setInt(std::string_view key, int32_t value) {
    put(key, PrefKind::Int, std::to_string(value));
}

void PrefsStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // A NaN in a save would poison every sum made from it, on every later start.
        error(fmt::format("prefs: {} was given the float {}, which cannot be saved; keeping what it held",
                          shown(key), value));
        return;
    }
    put(key, PrefKind::Float, formatPrefFloat(value));
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
    put(key, PrefKind::String, std::string(value));
}

bool PrefsStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

// The key is noted even when the cache doesn't hold it; flush finds no entry for it and asks the
// backend to erase it.
void PrefsStore::deleteKey(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    changed(std::string(key));
}

std::vector<PrefEntry> PrefsStore::entries() const {
    std::vector<PrefEntry> out;
    out.reserve(cache_.size());
    for (const auto& [k, e] : cache_) out.push_back(e);
    return out;
}

bool PrefsStore::replaceAll(const std::vector<PrefEntry>& all) {
    std::map<std::string, PrefEntry, std::less<>> next;
    for (const PrefEntry& e : all) {
        if (e.key.empty()) {
            error("prefs: a replacement save holds an empty key; the save was left as it was");
            return false;
        }
        next.insert_or_assign(e.key, e);
    }
    std::vector<PrefEntry> ordered;
    ordered.reserve(next.size());
    for (const auto& [k, e] : next) ordered.push_back(e);
    ++writes_;
    if (!persistAll(ordered) && !(recover() && persistAll(ordered))) return false;
    // The new save supersedes whatever was waiting to be saved.
    cache_ = std::move(next);
    unsaved_.clear();
    failure_.reset();
    ++commitsMade_;
    return true;
}

// Keys waiting in an open batch have no failure yet, so this can give nothing while changes are
// still unsaved.
std::optional<std::string> PrefsStore::unsavedReason() const {
    if (unsaved_.empty()) return std::nullopt;
    return failure_;
}

bool PrefsStore::flush() {
    if (unsaved_.empty()) return true;
    if (batchDepth_ > 0) return false;  // an open action is saved whole when it ends, never in part
    // A backend that can make room (fold its log back on a full disk, reopen a file it could not write at
    // start) gets one more try before the change waits for the next one.
    if (!writeUnsaved() && !(recover() && writeUnsaved())) {
        saveFailed();
        return false;
    }
    unsaved_.clear();
    failure_.reset();
    ++commitsMade_;
    return true;
}

bool PrefsStore::writeUnsaved() {
    // One change is one statement, which commits whole on its own; several need a transaction.
    const bool several = unsaved_.size() > 1;
    bool ok = !several || beginBatch();
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
        const PrefEntry* e = find(*it);
        ok = e ? persist(*e) : erase(*it);
    }
    if (several) {
        ok = ok && commitBatch();
        if (!ok) rollbackBatch();
    }
    return ok;
}

void PrefsStore::changed(std::string key) {
    unsaved_.insert(std::move(key));
    ++writes_;
    if (batchDepth_ == 0) flush();
}

void PrefsStore::storageFailed(const std::string& reason) {
    if (storageFailure_) return;
    storageFailure_ = reason.empty() ? "the storage refused the save" : reason;
    error(fmt::format("prefs: progress can't be kept: {}; it is kept again with the next change",
                      *storageFailure_));
    if (onWriteFailed_ && !failure_) onWriteFailed_(*storageFailure_);
}

void PrefsStore::storageRecovered() { storageFailure_.reset(); }

// Logs and calls back on the first failure of a run; later ones just update the reason, until a
// successful save clears it. The reason is stored before the callback, so a callback that sets a
// value and fails again returns early instead of recursing.
void PrefsStore::saveFailed() {
    std::string reason = failureReason();
    if (reason.empty()) reason = "the save refused the write";
    const bool first = !failure_;
    failure_ = reason;
    if (!first) return;
    error(fmt::format("prefs: progress can't be saved: {}; it is kept and saved again with the next change",
                      reason));
    if (onWriteFailed_) onWriteFailed_(reason);
}

PrefsBatch::PrefsBatch(PrefsStore& store) : store_(store) { ++store_.batchDepth_; }

// Batches nest: with two open, the inner end takes the depth from 2 to 1 and saves nothing, and
// the outer end reaches 0 and flushes.
PrefsBatch::~PrefsBatch() {
    if (--store_.batchDepth_ == 0) store_.flush();
}

MemoryPrefs::MemoryPrefs(std::vector<PrefEntry> saved, LogSink log) : PrefsStore(std::move(log)) {
    // The durable copy is made first, because load() takes the entries over.
    for (const PrefEntry& e : saved) durable_.insert_or_assign(e.key, e);
    load(std::move(saved));
}

std::vector<PrefEntry> MemoryPrefs::durableEntries() const {
    std::vector<PrefEntry> out;
    out.reserve(durable_.size());
    for (const auto& [k, e] : durable_) out.push_back(e);
    return out;
}

// Counts commits and tells whether this one lands. With a last commit of 2, the first two land and
// the third is dropped, though the caller still reports success.
bool MemoryPrefs::commitPoint() {
    ++commits_;
    return !lastCommit_ || commits_ <= *lastCommit_;
}

// Inside a batch the write goes to the staged copy and is no commit of its own; commitBatch counts
// the whole batch as one.
bool MemoryPrefs::persist(const PrefEntry& e) {
    if (refusal_) return false;
    if (staged_)
        staged_->insert_or_assign(e.key, e);
    else if (commitPoint())
        durable_.insert_or_assign(e.key, e);
    return true;
}

bool MemoryPrefs::erase(const std::string& key) {
    if (refusal_) return false;
    if (staged_)
        staged_->erase(key);
    else if (commitPoint())
        durable_.erase(key);
    return true;
}

bool MemoryPrefs::persistAll(const std::vector<PrefEntry>& all) {
    if (refusal_) return false;
    Entries next;
    for (const PrefEntry& e : all) next.insert_or_assign(e.key, e);
    if (commitPoint()) durable_ = std::move(next);
    return true;
}

bool MemoryPrefs::beginBatch() {
    if (refusal_) return false;
    staged_ = durable_;
    return true;
}

bool MemoryPrefs::commitBatch() {
    if (refusal_ || !staged_) return false;
    if (commitPoint()) durable_ = std::move(*staged_);
    staged_.reset();
    return true;
}

void PrefsStore::load(std::vector<PrefEntry> all) {
    cache_.clear();
    for (PrefEntry& e : all) {
        // The key is copied out before the entry is moved from. Loaded entries are not noted as
        // unsaved, since they came from the save.
        std::string key = e.key;
        cache_.insert_or_assign(std::move(key), std::move(e));
    }
}

bool PrefsStore::hold(std::string_view key, PrefKind kind, std::string value) {
    if (key.empty()) {
        error(fmt::format("prefs: a value {} was given an empty key; it was not saved", shown(value)));
        return false;
    }
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(std::string(key), PrefEntry{std::string(key), kind, {}}).first;
    it->second.kind = kind;
    it->second.value = std::move(value);
    return true;
}

void PrefsStore::put(std::string_view key, PrefKind kind, std::string value) {
    if (hold(key, kind, std::move(value))) changed(std::string(key));
}

void PrefsStore::setStringLater(std::string_view key, std::string_view value) {
    if (!hold(key, PrefKind::String, std::string(value))) return;
    ++writes_;
    if (auto it = unsaved_.find(key); it == unsaved_.end()) unsaved_.emplace(key);
}

void PrefsStore::setFloatLater(std::string_view key, float value) {
    if (!std::isfinite(value)) return setFloat(key, value);  // refused and logged there
    if (!hold(key, PrefKind::Float, formatPrefFloat(value))) return;
    ++writes_;
    if (auto it = unsaved_.find(key); it == unsaved_.end()) unsaved_.emplace(key);
}

const PrefEntry* PrefsStore::find(std::string_view key) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

// The first message is for an entry of another kind, the second for one of the right kind whose
// text doesn't parse, such as an int holding "12x".
void PrefsStore::warn(const PrefEntry& e, PrefKind wanted, std::string_view defText) const {
    if (e.kind != wanted)
        error(fmt::format("prefs: {} holds {} {}, not {}; using the default {}", shown(e.key),
                          prefKindName(e.kind), shown(e.value), withArticle(wanted), defText));
    else
        error(fmt::format("prefs: {} holds {} {}, which does not read as {}; using the default {}",
                          shown(e.key), prefKindName(e.kind), shown(e.value), withArticle(wanted), defText));
}

void PrefsStore::error(std::string_view message) const {
    if (log_) log_(LogLevel::Error, message);
}

}  // namespace eng

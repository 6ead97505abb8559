#pragma once
// Files of a cache: what the game made once (painted pictures, synthesised sounds) and reads back on later
// starts instead of making it again. A file is a four-byte mark and one zlib stream of its parts; it is
// written only where the disk keeps room to spare, through a `.part` file renamed into place, and a write
// that fails for any reason leaves nothing behind. A build without zlib (the browser's) keeps no cache:
// every read misses and every write is skipped.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eng {

// A cache file is not written when its file system would keep less than this free. The save needs a few
// hundred kilobytes to go on saving; a cache of a few megabytes that leaves 64 MB free cannot be what
// fills a disk, nor takes the room other programs of the machine count on. A share of the disk would be
// wrong at both ends: 10 % of a 3 MB card is too little to keep, 10 % of a large disk refuses a cache
// for no reason.
inline constexpr uint64_t kCacheMinFreeBytes = 64ull << 20;

// Whether this build can keep a cache at all.
bool cacheFilesSupported();

enum class CacheWrite { Written, NoRoom, Failed, Unsupported };

// How a file's stream is packed. Pictures shrink to a tenth at zlib's fastest level; sounds shrink by only a
// fifth, for some 20 ms more at every start: they are kept in stored blocks, the same stream, checksum
// included, read back at the speed of a copy.
enum class CachePacking { Compressed, Stored };

// Writes `parts` one after another, as one stream, as the file `path` marked `mark` (four bytes), creating
// its folder. `NoRoom` when the folder's file system has less than `minFree` bytes free beside the file.
CacheWrite writeCacheFile(const std::string& path, std::string_view mark,
                          std::initializer_list<std::span<const uint8_t>> parts,
                          CachePacking packing = CachePacking::Compressed,
                          uint64_t minFree = kCacheMinFreeBytes);

// Reads the file `path` written with `mark`: its first `head.size()` bytes into `head`, then the rest into
// the span `body(head)` answers (nothing refuses the file: a head that does not fit). True only when
// the file is whole and exactly that long; a missing, cut, damaged or foreign file is a miss.
bool readCacheFile(const std::string& path, std::string_view mark, std::span<uint8_t> head,
                   const std::function<std::optional<std::span<uint8_t>>(std::span<const uint8_t>)>& body);

}  // namespace eng

#include "engine/store/cache_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#ifdef VX_HAVE_ZLIB
#include <sys/statvfs.h>
#include <zlib.h>
#endif

namespace eng {

#ifndef VX_HAVE_ZLIB

bool cacheFilesSupported() { return false; }

CacheWrite writeCacheFile(const std::string&, std::string_view,
                          std::initializer_list<std::span<const uint8_t>>, CachePacking, uint64_t) {
    return CacheWrite::Unsupported;
}

bool readCacheFile(const std::string&, std::string_view, std::span<uint8_t>,
                   const std::function<std::optional<std::span<uint8_t>>(std::span<const uint8_t>)>&) {
    return false;
}

#else

namespace {

constexpr size_t kMarkSize = 4;
// The largest cache file read back: the biggest picture the game paints is 3.7 MB raw, well under this
// compressed.
constexpr long kMaxFileBytes = 64l << 20;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct Deflater {
    z_stream z{};
    bool ok = false;
    explicit Deflater(int level) { ok = deflateInit(&z, level) == Z_OK; }
    ~Deflater() {
        if (ok) deflateEnd(&z);
    }
};

// The parts compressed into one stream.
bool compress(std::initializer_list<std::span<const uint8_t>> parts, CachePacking packing,
              std::vector<uint8_t>& out) {
    Deflater d(packing == CachePacking::Stored ? Z_NO_COMPRESSION : Z_BEST_SPEED);
    if (!d.ok) return false;
    uLong total = 0;
    for (const auto& p : parts) total += static_cast<uLong>(p.size());
    out.resize(deflateBound(&d.z, total));
    d.z.next_out = out.data();
    d.z.avail_out = static_cast<uInt>(out.size());
    for (const auto& p : parts) {
        if (p.empty()) continue;
        d.z.next_in = const_cast<Bytef*>(p.data());
        d.z.avail_in = static_cast<uInt>(p.size());
        if (deflate(&d.z, Z_NO_FLUSH) != Z_OK || d.z.avail_in != 0) return false;
    }
    if (deflate(&d.z, Z_FINISH) != Z_STREAM_END) return false;
    out.resize(d.z.total_out);
    return true;
}

uint64_t freeBytes(const std::string& dir) {
    struct statvfs s {};
    if (::statvfs(dir.c_str(), &s) != 0) return 0;
    return static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
}

bool writeWhole(const std::string& path, std::string_view mark, const std::vector<uint8_t>& data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(mark.data(), 1, kMarkSize, f) == kMarkSize &&
              std::fwrite(data.data(), 1, data.size(), f) == data.size() && std::fflush(f) == 0;
    // A full disk may only show when the buffer reaches it, at the close.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

std::optional<std::vector<uint8_t>> readWhole(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(f.get());
    if (size < 0 || size > kMaxFileBytes || std::fseek(f.get(), 0, SEEK_SET) != 0) return std::nullopt;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (std::fread(data.data(), 1, data.size(), f.get()) != data.size()) return std::nullopt;
    return data;
}

struct Inflater {
    z_stream z{};
    bool ok = false;
    Inflater() { ok = inflateInit(&z) == Z_OK; }
    ~Inflater() {
        if (ok) inflateEnd(&z);
    }
    // Fills `out` whole; `last` asks that the stream end exactly there.
    bool fill(std::span<uint8_t> out, bool last) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        while (z.avail_out > 0) {
            const int r = inflate(&z, Z_NO_FLUSH);
            if (r == Z_STREAM_END) break;
            if (r != Z_OK) return false;
        }
        if (z.avail_out != 0) return false;
        if (!last) return true;
        // Nothing may follow: one more byte asked for must meet the stream's end.
        uint8_t extra;
        z.next_out = &extra;
        z.avail_out = 1;
        return inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 1 && z.avail_in == 0;
    }
};

}  // namespace

bool cacheFilesSupported() { return true; }

CacheWrite writeCacheFile(const std::string& path, std::string_view mark,
                          std::initializer_list<std::span<const uint8_t>> parts, CachePacking packing,
                          uint64_t minFree) {
    if (mark.size() != kMarkSize) return CacheWrite::Failed;
    std::vector<uint8_t> data;
    if (!compress(parts, packing, data)) return CacheWrite::Failed;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::path(path).parent_path();
    fs::create_directories(dir, ec);
    if (freeBytes(dir.string()) < data.size() + kMarkSize + minFree) return CacheWrite::NoRoom;
    // Written beside and renamed into place, so a start killed halfway leaves no short file; a write that
    // fails takes its part file with it.
    const std::string tmp = path + ".part";
    if (!writeWhole(tmp, mark, data)) {
        fs::remove(tmp, ec);
        return CacheWrite::Failed;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return CacheWrite::Failed;
    }
    return CacheWrite::Written;
}

bool readCacheFile(const std::string& path, std::string_view mark, std::span<uint8_t> head,
                   const std::function<std::optional<std::span<uint8_t>>(std::span<const uint8_t>)>& body) {
    const auto data = readWhole(path);
    if (!data || mark.size() != kMarkSize || data->size() < kMarkSize ||
        std::memcmp(data->data(), mark.data(), kMarkSize) != 0)
        return false;
    Inflater in;
    if (!in.ok) return false;
    in.z.next_in = const_cast<Bytef*>(data->data() + kMarkSize);
    in.z.avail_in = static_cast<uInt>(data->size() - kMarkSize);
    if (!in.fill(head, false)) return false;
    const auto rest = body(head);
    return rest && in.fill(*rest, true);
}

#endif

}  // namespace eng

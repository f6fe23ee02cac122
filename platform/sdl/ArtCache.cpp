/*
 * Turns a drawing's name, text and size into a file path and reads or writes its pixels there.
 * load and write both get the path from entryPath, so a change to what goes into the key affects
 * the two together. They change no member, which lets several workers call them at once; store and
 * reportUnwritable touch warned_ without a lock and belong to one thread. trim deletes only from
 * the writable folder.
 */
#include "platform/sdl/ArtCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"

namespace sdlfront {

namespace fs = std::filesystem;

namespace {

// Bumped whenever what an entry holds, or how it is made, changes.
constexpr uint32_t kFormat = 1;
constexpr char kMagic[8] = {'T', 'M', 'B', 'A', 'R', 'T', '\0', '\1'};

// Written and read as raw memory, 16 bytes in the machine's own byte order, directly before the
// rows.
struct Header {
  char magic[8];
  uint32_t w, h;
};

// FNV-1a: the key must only tell texts apart, and must be the same in every run.
uint64_t hashBytes(uint64_t h, const void* data, size_t n) {
  // h is the running state, so calls chain: each field is hashed on top of the result of the one
  // before.
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

// Sprite names become part of a file name: anything but plain letters, digits, '-' and '_' goes.
std::string safeName(std::string_view name) {
  std::string out;
  // A name such as "ui/star" becomes "ui_star". The cast matters because isalnum is undefined for
  // negative char values.
  for (char c : name.substr(0, 64))
    out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out;
}

// The folder the variable names (empty: none), else the one of that name beside the executable.
fs::path folderBesideExecutable(const char* variable, const char* name) {
  if (const char* env = std::getenv(variable)) return env;
  // SDL allocates this string, so it is copied into a path before being freed. Without it the
  // result is empty, which enabled() reads as no cache.
  if (char* base = SDL_GetBasePath()) {
    fs::path dir = base;
    SDL_free(base);
    return dir / name;
  }
  return {};
}

}  // namespace

fs::path defaultArtCacheFolder() { return folderBesideExecutable("TAMBLOR_ART_CACHE", "art-cache"); }

fs::path defaultPrebuiltArtFolder() { return folderBesideExecutable("TAMBLOR_ART_PREBUILT", "art-prebuilt"); }

ArtCache::ArtCache(fs::path folder, eng::Log& log, fs::path prebuilt)
    : folder_(std::move(folder)), prebuilt_(std::move(prebuilt)), log_(&log) {}

fs::path ArtCache::entryPath(std::string_view name, std::string_view text, int w, int h) const {
  return entryPath(folder_, name, text, w, h);
}

fs::path ArtCache::entryPath(const fs::path& folder, std::string_view name, std::string_view text, int w, int h) {
  // The version of the library loaded at run time, not the one compiled against, so replacing the
  // library also changes the keys.
  const SDL_version* image = IMG_Linked_Version();
  uint64_t key = 0xcbf29ce484222325ull;
  key = hashBytes(key, &kFormat, sizeof kFormat);
  key = hashBytes(key, image, sizeof *image);
  key = hashBytes(key, &w, sizeof w);
  key = hashBytes(key, &h, sizeof h);
  key = hashBytes(key, text.data(), text.size());
  // Room for the worst case: two 11-character ints, 16 hex digits, three separators and ".px" make
  // 44 characters plus the terminator.
  char tail[48];
  std::snprintf(tail, sizeof tail, "-%dx%d-%016llx.px", w, h, static_cast<unsigned long long>(key));
  return folder / (safeName(name) + tail);
}

namespace {

// The entry's pixels if the file is exactly one entry of this size: the header and the rows.
SDL_Surface* readEntry(const fs::path& path, int w, int h) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  Header header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || std::memcmp(header.magic, kMagic, 8) != 0 ||
      int(header.w) != w || int(header.h) != h)
    return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  bool whole = true;
  // Row by row, because the surface's pitch may be wider than the w * 4 bytes a row takes in the
  // file.
  for (int y = 0; y < h && whole; ++y)
    whole = bool(in.read(static_cast<char*>(s->pixels) + size_t(y) * size_t(s->pitch), std::streamsize(w) * 4));
  // One byte beyond the last row also rejects the file.
  if (!whole || in.peek() != std::char_traits<char>::eof()) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

}  // namespace

SDL_Surface* ArtCache::load(std::string_view name, std::string_view text, int w, int h) const {
  if (enabled()) {
    const fs::path path = entryPath(name, text, w, h);
    if (SDL_Surface* s = readEntry(path, w, h)) {
      // Touched when used, so the budget drops what no run draws any more rather than what it draws most.
      std::error_code ec;
      // A failure here is ignored: the pixels are already read and still count as a hit.
      fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
      return s;
    }
  }
  // Tried after a miss, and also when the cache's own folder is empty.
  return prebuilt_.empty() ? nullptr : readEntry(entryPath(prebuilt_, name, text, w, h), w, h);
}

void ArtCache::store(std::string_view name, std::string_view text, SDL_Surface* pixels) {
  if (!write(name, text, pixels)) reportUnwritable();
}

void ArtCache::reportUnwritable() {
  if (!warned_) log_->line("art cache: cannot write to " + folder_.string() + "; art is rasterised afresh each run");
  warned_ = true;
}

bool ArtCache::write(std::string_view name, std::string_view text, SDL_Surface* pixels) const {
  // True means there is nothing to report, even though nothing was written; false is kept for
  // trouble with the file, which is what the log line speaks of.
  if (!enabled() || !pixels) return true;
  SDL_Surface* rgba = pixels->format->format == SDL_PIXELFORMAT_RGBA32
                          ? pixels
                          : SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return true;
  // Named after the surface's own size, so pixels of another size than requested would be filed
  // where load does not look for them.
  const fs::path path = entryPath(name, text, rgba->w, rgba->h);
  // The thread in the name too: workers of one run may write the same entry at once.
  const fs::path temporary = path.string() + ".tmp" + std::to_string(::getpid()) + "-" +
                             std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  std::error_code ec;
  fs::create_directories(folder_, ec);
  bool written = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
      Header header{};
      std::memcpy(header.magic, kMagic, 8);
      header.w = uint32_t(rgba->w);
      header.h = uint32_t(rgba->h);
      out.write(reinterpret_cast<const char*>(&header), sizeof header);
      for (int y = 0; y < rgba->h; ++y)
        out.write(static_cast<const char*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                  std::streamsize(rgba->w) * 4);
      // Flushed before the check, so an error on bytes still in the buffer, such as a full disk,
      // counts as a failure.
      written = bool(out.flush());
    }
  }
  if (rgba != pixels) SDL_FreeSurface(rgba);
  // The stream is closed by now. rename resets ec, so an error left by create_directories does not
  // spoil a good write.
  if (written) fs::rename(temporary, path, ec);
  if (!written || ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

void ArtCache::trim(uintmax_t budgetBytes) const {
  if (!enabled()) return;
  struct Entry {
    fs::file_time_type time;
    uintmax_t size;
    fs::path path;
  };
  std::vector<Entry> entries;
  uintmax_t total = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    // Temporary files end in ".tmp" and digits, so writes in progress are neither counted nor
    // deleted.
    if (!e.is_regular_file(ec) || e.path().extension() != ".px") continue;
    const uintmax_t size = e.file_size(ec);
    entries.push_back({e.last_write_time(ec), size, e.path()});
    total += size;
  }
  if (total <= budgetBytes) return;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
  // With entries of 40, 30 and 50 bytes, oldest first, and a budget of 80, the total of 120 drops
  // to 80 after one removal and the loop stops.
  for (const Entry& e : entries) {
    if (total <= budgetBytes) break;
    if (fs::remove(e.path, ec)) total -= e.size;
  }
}

}  // namespace sdlfront

/*
 * Encodes a surface to PNG in memory and then writes the finished bytes to disk. OpenBuffer wraps
 * a Buffer in an SDL stream whose callbacks work on it, and SavePng hands that stream to
 * SDL_image. The destination is opened only after encoding has succeeded, so a picture that cannot
 * be encoded leaves an existing file alone.
 */
#include "frontends/desktop/png_file.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ft::desktop {

namespace {

// An SDL stream writing into memory that grows as the encoder writes.
struct Buffer {
  std::vector<unsigned char> bytes;
  // May stand beyond the end after a seek; the next write fills the gap with zeros.
  std::size_t at = 0;
};

Buffer& BufferOf(SDL_RWops* rw) { return *static_cast<Buffer*>(rw->hidden.unknown.data1); }

SDL_RWops* OpenBuffer(Buffer& buffer) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  // The stream only borrows the buffer, which has to outlive it.
  rw->hidden.unknown.data1 = &buffer;
  rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(BufferOf(r).bytes.size()); };
  rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
    Buffer& b = BufferOf(r);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at)
                                                : static_cast<Sint64>(b.bytes.size());
    // SDL_SetError returns -1, which is also how a seek reports failure.
    if (base + offset < 0) return SDL_SetError("seek before the start");
    b.at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(b.at);
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
    Buffer& b = BufferOf(r);
    const std::size_t n = size * count;
    // Grows only when needed: with 10 bytes held, writing 4 at position 2 overwrites in place,
    // while writing 4 at 8 makes it 12.
    if (b.bytes.size() < b.at + n) b.bytes.resize(b.at + n);
    std::memcpy(b.bytes.data() + b.at, data, n);
    b.at += n;
    return count;
  };
  rw->close = [](SDL_RWops* r) -> int {
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}

}  // namespace

bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error) {
  Buffer png;
  SDL_RWops* rw = OpenBuffer(png);
  // The final 1 makes SDL_image close the stream, which frees it through the close callback.
  if (rw == nullptr || IMG_SavePNG_RW(surface, rw, 1) != 0 || png.bytes.empty()) {
    error = std::string("cannot encode the picture: ") + IMG_GetError();
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const bool written =
      std::fwrite(png.bytes.data(), 1, png.bytes.size(), file) == png.bytes.size() && std::fflush(file) == 0;
  // Kept now because fclose may change errno.
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = std::strerror(written ? errno : writeError);
    return false;
  }
  return true;
}

}  // namespace ft::desktop

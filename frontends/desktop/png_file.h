#pragma once
// Saving a picture as a PNG file, every step checked: a full disk or a file
// that cannot be written is an error, never an empty file reported saved.

#include <SDL.h>

#include <string>

namespace ft::desktop {

// Encodes the surface as PNG and writes it to path; false with `error` set
// (the system's reason) if any of it fails.
bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace ft::desktop

// The quick way through the pictures the game ships: 8-bit RGB or RGBA PNG files, not
// interlaced, inflated by libdeflate. Every other kind of PNG (palettes, grey, 16 bits,
// interlacing, a transparent colour) is left to the general decoder behind decodeImage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// True when libdeflate was found at build time, so decodeCommonPng can decode anything.
bool commonPngDecoderAvailable();

// Decodes `bytes` into top-down RGBA when they are a well-formed PNG of the common kind.
// False, with `rgba` left empty, for any other kind of PNG and for anything damaged: the
// caller then asks the general decoder, which gives the reason.
bool decodeCommonPng(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace engine

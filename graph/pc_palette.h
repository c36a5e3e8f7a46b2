// The red, green and blue of the 16 PC colours, for surfaces that draw in true colour.
#pragma once
#include <cstdint>

struct Rgb {
  uint8_t r, g, b;
};

// PC colour `pc` (0-15; higher bits are ignored) as the colour screens of the PC showed it.
inline constexpr Rgb pcColour(int pc) {
  constexpr Rgb palette[16] = {
      {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},  {170, 0, 0},     {170, 0, 170},
      {170, 85, 0},    {170, 170, 170}, {85, 85, 85},    {85, 85, 255},  {85, 255, 85},   {85, 255, 255},
      {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
  };
  return palette[pc & 15];
}

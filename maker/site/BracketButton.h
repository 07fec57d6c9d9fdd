#pragma once
// The bracket button picture "img/btn_braket.gif" of the product search
// pages, as the stand-in site serves it and the local search pages carry it:
// a small GIF of our own drawing.
#include <string>

namespace maker::site {

std::string BracketButtonGif();

} // namespace maker::site

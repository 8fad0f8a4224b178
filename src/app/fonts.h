#pragma once

// The screens and reports are laid out for the Windows fonts "ＭＳ Ｐゴシック" and
// "ＭＳ ゴシック"; the IPA fonts have the same metrics.
void installFontSubstitutes();

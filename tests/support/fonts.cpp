// The tests' own font configuration: the system's fonts, with one family
// standing in for every family a program asks for.
#include <cstdlib>
#include <fstream>

#include "support.h"

namespace {

std::string ChosenFamily;

} // namespace

void UsePrivateFonts(const TempFolder &Folder, const std::string &Family) {
  ChosenFamily = Family;
  // The system's caches are read; a font missing from them is cached in
  // the folder, never in the system's or the user's cache.
  std::ofstream(Folder / "fonts.conf") << "<?xml version=\"1.0\"?>\n"
                                          "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                          "<fontconfig>\n"
                                          "  <dir>/usr/share/fonts</dir>\n"
                                          "  <cachedir>"
                                       << Folder.Path()
                                       << "/cache</cachedir>\n"
                                          "  <cachedir>/var/cache/fontconfig</cachedir>\n"
                                          "  <match target=\"pattern\">\n"
                                          "    <edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>"
                                       << Family
                                       << "</string></edit>\n"
                                          "  </match>\n"
                                          "</fontconfig>\n";
  setenv("FONTCONFIG_FILE", (Folder / "fonts.conf").c_str(), 1);
}

const std::string &PrivateFontFamily() {
  return ChosenFamily;
}

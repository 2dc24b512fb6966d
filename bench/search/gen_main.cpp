// Makes the data of the search benchmarks, the same every time. Each set is
// built beside its place and renamed into it, so a set that exists is whole.
//   pl_bench_gen flat DIR FILES          one folder, half *.bmp in mixed case
//   pl_bench_gen tree DIR FILES DEPTH    three subfolders a level, files spread
//   pl_bench_gen text DIR FILES BYTES WORD   text files, a fifth hold WORD
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::mt19937 rng(20240601);

std::string RandomName() {
  static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
  std::string s;
  const int len = 6 + int(rng() % 9);
  for (int i = 0; i < len; ++i) s += chars[rng() % (sizeof chars - 1)];
  return s;
}

// Half glyphs with the extension in any case, half other files.
std::string FileName(int i) {
  static const char* glyph[] = {".bmp", ".BMP", ".Bmp", ".bMp"};
  static const char* other[] = {".png", ".txt", ".bmpx", ".ico", ""};
  return RandomName() + "_" + std::to_string(i) + (i % 2 ? other[rng() % 5] : glyph[rng() % 4]);
}

void Touch(const fs::path& p) { std::ofstream(p, std::ios::binary); }

void Flat(const fs::path& dir, int files) {
  fs::create_directories(dir);
  for (int i = 0; i < files; ++i) Touch(dir / FileName(i));
}

void Tree(const fs::path& root, int files, int depth) {
  std::vector<fs::path> dirs{root};
  std::vector<fs::path> level{root};
  for (int d = 0; d < depth; ++d) {
    std::vector<fs::path> next;
    for (const fs::path& parent : level) {
      for (int k = 0; k < 3; ++k)
        next.push_back(parent / ("d" + std::to_string(d) + "_" + std::to_string(k)));
    }
    dirs.insert(dirs.end(), next.begin(), next.end());
    level = next;
  }
  for (const fs::path& d : dirs) fs::create_directories(d);
  for (int i = 0; i < files; ++i) Touch(dirs[size_t(i) % dirs.size()] / FileName(i));
}

void Text(const fs::path& dir, int files, long bytes, const std::string& word) {
  static const char* words[] = {"glyph",  "button",   "toolbar", "bitmap",  "strip",   "pixel",
                                "image",  "folder",   "search",  "pattern", "window",  "flat",
                                "raised", "disabled", "pressed", "icon",    "palette", "zebra"};
  fs::create_directories(dir);
  for (int f = 0; f < files; ++f) {
    std::string text;
    while (long(text.size()) < bytes) {
      std::string line;
      const int n = 4 + int(rng() % 12);
      for (int w = 0; w < n; ++w) line += std::string(words[rng() % 18]) + " ";
      text += line + "\n";
    }
    text.resize(size_t(bytes));
    if (f % 5 == 0) {
      std::string w = word;
      for (char& c : w) c = (rng() % 2) ? char(std::toupper(c)) : char(std::tolower(c));
      text.replace(size_t(rng() % (bytes - long(w.size()))), w.size(), w);
    }
    std::ofstream(dir / ("doc" + std::to_string(f) + ".txt"), std::ios::binary) << text;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pl_bench_gen flat|tree|text DIR FILES [...]\n");
    return 2;
  }
  const std::string kind = argv[1];
  const fs::path dir = argv[2];
  const int files = std::atoi(argv[3]);
  const fs::path building = dir.string() + ".building";
  fs::remove_all(building);
  if (kind == "flat") {
    Flat(building, files);
  } else if (kind == "tree" && argc > 4) {
    Tree(building, files, std::atoi(argv[4]));
  } else if (kind == "text" && argc > 5) {
    Text(building, files, std::atol(argv[4]), argv[5]);
  } else {
    std::fprintf(stderr, "unknown set %s\n", kind.c_str());
    return 2;
  }
  fs::remove_all(dir);
  fs::rename(building, dir);
  return 0;
}

// Writes a copy of a C++ source whose narrow literals hold code page 936 bytes.
//
// The program's build gives GCC `-fexec-charset=GB18030`: every narrow string and
// character literal becomes GB18030 (= code page 936) bytes, and the parsers compare
// and produce such bytes (the text rules' "#引号" marker, the flags and verdict texts).
// clang accepts no execution charset but UTF-8, so the fuzz build compiles copies made
// by this tool: each run of non-ASCII bytes inside a narrow literal is converted to
// GB18030 with iconv (as GCC does) and written as octal escapes, which clang copies
// byte for byte. Octal escapes end after three digits, so a digit or letter after one
// stays a character of its own. Comments, identifiers (Chinese control names stay
// UTF-8, as GCC keeps them) and u8/u/U/L literals are copied unchanged. A raw narrow
// literal with non-ASCII text cannot hold escapes: the tool refuses it.
//
//   exec_charset INPUT OUTPUT
#include <errno.h>
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string toGb18030(const std::string& utf8, const std::string& where) {
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert to GB18030");
  std::string out(utf8.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* put = out.data();
  size_t room = out.size();
  const size_t status = iconv(cd, &in, &inLeft, &put, &room);
  iconv_close(cd);
  if (status == static_cast<size_t>(-1)) throw std::runtime_error(where + ": literal is not valid UTF-8");
  out.resize(out.size() - room);
  return out;
}

std::string octalEscapes(const std::string& bytes) {
  std::string out;
  char buffer[8];
  for (const unsigned char byte : bytes) {
    std::snprintf(buffer, sizeof buffer, "\\%03o", byte);
    out += buffer;
  }
  return out;
}

bool isIdentifierByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

// The literal's encoding prefix says whether it is narrow (no prefix, or R alone).
bool isNarrowPrefix(const std::string& prefix) { return prefix.empty() || prefix == "R"; }

std::string translate(const std::string& src, const std::string& name) {
  std::string out;
  out.reserve(src.size() + src.size() / 8);
  std::string word;  // the identifier or number just before the current byte
  size_t line = 1;
  for (size_t i = 0; i < src.size();) {
    const unsigned char c = static_cast<unsigned char>(src[i]);
    const std::string where = name + ":" + std::to_string(line);
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      const size_t end = src.find('\n', i);
      const size_t stop = end == std::string::npos ? src.size() : end;
      out.append(src, i, stop - i);
      i = stop;
      word.clear();
      continue;
    }
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      const size_t end = src.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? src.size() : end + 2;
      for (size_t k = i; k < stop; ++k) line += src[k] == '\n';
      out.append(src, i, stop - i);
      i = stop;
      word.clear();
      continue;
    }
    const bool inNumber = !word.empty() && word[0] >= '0' && word[0] <= '9';
    if (c == '"' || (c == '\'' && !inNumber)) {
      // The prefix is the identifier right before the quote, when it is one.
      const std::string prefix = (word == "u8" || word == "u" || word == "U" || word == "L" || word == "R" ||
                                  word == "u8R" || word == "uR" || word == "UR" || word == "LR")
                                     ? word
                                     : std::string();
      const bool narrow = isNarrowPrefix(prefix);
      if (!prefix.empty() && prefix.back() == 'R' && c == '"') {
        const size_t open = src.find('(', i);
        if (open == std::string::npos) throw std::runtime_error(where + ": unterminated raw literal");
        const std::string delimiter = ")" + src.substr(i + 1, open - i - 1) + "\"";
        const size_t end = src.find(delimiter, open);
        if (end == std::string::npos) throw std::runtime_error(where + ": unterminated raw literal");
        const size_t stop = end + delimiter.size();
        for (size_t k = i; k < stop; ++k) {
          if (narrow && static_cast<unsigned char>(src[k]) >= 0x80)
            throw std::runtime_error(where + ": non-ASCII text in a raw narrow literal");
          line += src[k] == '\n';
        }
        out.append(src, i, stop - i);
        i = stop;
        word.clear();
        continue;
      }
      out.push_back(static_cast<char>(c));
      size_t k = i + 1;
      while (k < src.size() && src[k] != static_cast<char>(c)) {
        if (src[k] == '\n') throw std::runtime_error(where + ": unterminated literal");
        if (src[k] == '\\' && k + 1 < src.size()) {
          out.append(src, k, 2);
          k += 2;
          continue;
        }
        if (static_cast<unsigned char>(src[k]) >= 0x80 && narrow) {
          size_t run = k;
          while (run < src.size() && static_cast<unsigned char>(src[run]) >= 0x80) ++run;
          out += octalEscapes(toGb18030(src.substr(k, run - k), where));
          k = run;
          continue;
        }
        out.push_back(src[k++]);
      }
      if (k >= src.size()) throw std::runtime_error(where + ": unterminated literal");
      out.push_back(src[k]);
      i = k + 1;
      word.clear();
      continue;
    }
    if (isIdentifierByte(c)) {
      word.push_back(static_cast<char>(c));
    } else {
      word.clear();
    }
    line += c == '\n';
    out.push_back(static_cast<char>(c));
    ++i;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: exec_charset INPUT OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const std::string translated = translate(text.str(), argv[1]);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << translated;
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "exec_charset: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

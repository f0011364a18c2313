// The network and crypto libraries, opened on first use: the statistics and the other commands
// that never go online then start without loading them and the dozens of libraries they pull in.
#pragma once

#include <string>

namespace hd {

class SharedLibrary {
  public:
    // Opens the library by its file name (a soname such as "libcurl.so.4"); loaded() says
    // whether that worked. It stays open for the rest of the program.
    explicit SharedLibrary(const char* fileName);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }

    // Sets `function` to the library's function of that name; false when the library or the
    // name is missing (`function` is then null).
    template <typename Function>
    bool Find(const char* name, Function*& function) const {
        function = reinterpret_cast<Function*>(Address(name));
        return function != nullptr;
    }

  private:
    void* Address(const char* name) const;
    void* handle_ = nullptr;
};

}  // namespace hd

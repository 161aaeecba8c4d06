// Loses memory on purpose for the leak check's test, as a program of ours
// does: its own, or memory an outside library on the list of leaks to leave
// out keeps. Started with no options of the tests, it has only what it
// carries itself.
//   cv_leak_probe own|outside
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

[[gnu::noinline]] void LoseOwn()
{
    char* lost = static_cast<char*>(std::malloc(4096));
    std::memset(lost, 'x', 4096);
    lost = nullptr;
}

// A message of the session bus library, which Qt's X platform talks to and
// whose buffers it leaves behind the same way, never given back; the library
// stays loaded, so the check sees its name.
[[gnu::noinline]] bool LoseOutside()
{
    void* library = ::dlopen("libdbus-1.so.3", RTLD_NOW);
    using NewSignal = void* (*)(const char*, const char*, const char*);
    auto* make = library ? reinterpret_cast<NewSignal>(::dlsym(library, "dbus_message_new_signal")) : nullptr;
    return make && make("/org/example/Probe", "org.example.Probe", "Lost");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "own") == 0) {
        LoseOwn();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "outside") == 0)
        return LoseOutside() ? 0 : 3;
    return 2;
}

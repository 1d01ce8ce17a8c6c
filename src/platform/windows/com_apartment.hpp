#pragma once
// COM on the calling thread for the length of one shell call, as the shell's execution functions ask:
// some URI handlers are reached through COM.

#include <objbase.h>

namespace velka::platform::windows {

class ComApartment {
  public:
    ComApartment()
        : initialised_(
              SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    // A thread already in another apartment keeps it (and is not uninitialised here).
    ~ComApartment() {
        if (initialised_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool initialised_;
};

}  // namespace velka::platform::windows

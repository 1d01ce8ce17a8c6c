#pragma once
// A copy of the command recorder under a name of its own (a fake URI handler or installer), and what it
// recorded when the shell started it.

#include "windows_test_support.hpp"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace velka::platform::windows::testing {

struct RecordedStart {
    std::string command_line;
    std::vector<std::string> arguments;  // after the program path
};

class RecorderCopy {
  public:
    // `file_name` ends in ".exe"; the copy goes into `folder`.
    RecorderCopy(const std::wstring& folder, const std::wstring& file_name)
        : path_(folder + L"\\" + file_name),
          started_(CreateEventW(nullptr, TRUE, FALSE, (L"velka-recorder-" + file_name).c_str())) {
        copied_ = CopyFileW(test_program(L"command_recorder.exe").c_str(), path_.c_str(), FALSE) != 0;
    }
    ~RecorderCopy() { CloseHandle(started_); }
    RecorderCopy(const RecorderCopy&) = delete;
    RecorderCopy& operator=(const RecorderCopy&) = delete;

    bool copied() const { return copied_ && started_ != nullptr; }
    const std::wstring& path() const { return path_; }

    // Waits until the copy has run and gives its record. The guard only keeps a broken test from
    // hanging; nothing relies on it running out.
    std::optional<RecordedStart> wait_for_start() const {
        if (!wait_pumping_messages(started_)) return std::nullopt;
        std::ifstream in(std::filesystem::path(path_ + L".txt"), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        RecordedStart start;
        std::string line;
        std::getline(content, start.command_line);
        while (std::getline(content, line)) start.arguments.push_back(line);
        return start;
    }

  private:
    std::wstring path_;
    HANDLE started_;
    bool copied_ = false;
};

}  // namespace velka::platform::windows::testing

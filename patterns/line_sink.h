#pragma once
// The writers' output: lines ending in CR LF, handed to the stream in large writes.

#include <cstdio>
#include <string>
#include <string_view>

namespace morvel {

// Collects lines and hands them to the stream in large writes, remembering any failure.
class LineSink {
  public:
    explicit LineSink(std::FILE* stream) : stream_(stream) {}

    void line(std::string_view text) {
        buffer_.append(text);
        buffer_.append("\r\n");
        if (buffer_.size() >= 1 << 16) {
            flush();
        }
    }
    bool finish() {
        flush();
        return ok_;
    }

  private:
    void flush() {
        if (!buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) != buffer_.size()) {
            ok_ = false;
        }
        buffer_.clear();
    }

    std::FILE* stream_;
    std::string buffer_;
    bool ok_ = true;
};

}  // namespace morvel

#pragma once
// Where the preferences text lives. On the desktop it is one file, replaced
// atomically; the browser build puts it in the page's storage behind the
// same small interface.

#include <filesystem>
#include <string>

namespace Engine {

class PreferencesStorage {
public:
    enum class ReadResult { Ok, Missing, Failed };

    virtual ~PreferencesStorage() = default;
    // The stored text; Missing when nothing was stored yet.
    virtual ReadResult Read(std::string& text, std::string& error) = 0;
    // Replaces the stored text whole, so that a crash leaves either the old
    // or the new text. False, with the reason, when it failed.
    virtual bool Write(const std::string& text, std::string& error) = 0;
    // Moves a damaged text out of the way, keeping it for inspection; false
    // when that failed (the store then never overwrites it).
    virtual bool SetAside(std::string& error) = 0;
    // Names the place in messages (the file's path).
    virtual std::string Describe() const = 0;
    // Where the last damaged text was put.
    virtual std::string AsideName() const = 0;
};

// One JSON file. Writes go to "<file>.tmp" in the same folder, are flushed
// to disk, then renamed over the file; a full disk or the file-size limit
// fails the write, the file stays as it was. A damaged file becomes
// "<file>.corrupt", or "<file>.corrupt.2" and on when earlier ones are kept.
class FilePreferencesStorage final : public PreferencesStorage {
public:
    explicit FilePreferencesStorage(std::filesystem::path file) : _file(std::move(file)) {}

    ReadResult Read(std::string& text, std::string& error) override;
    bool Write(const std::string& text, std::string& error) override;
    bool SetAside(std::string& error) override;
    std::string Describe() const override { return _file.string(); }
    std::string AsideName() const override { return _asideName; }

private:
    std::filesystem::path _file;
    std::string _asideName;
};

// Kept in memory only, empty at first: for tests, tools and runs that must
// leave no file behind.
class MemoryPreferencesStorage final : public PreferencesStorage {
public:
    ReadResult Read(std::string& text, std::string&) override {
        text = _text;
        return _text.empty() ? ReadResult::Missing : ReadResult::Ok;
    }
    bool Write(const std::string& text, std::string&) override {
        _text = text;
        return true;
    }
    bool SetAside(std::string&) override { return false; }
    std::string Describe() const override { return "memory"; }
    std::string AsideName() const override { return "memory.corrupt"; }

private:
    std::string _text;
};

}  // namespace Engine

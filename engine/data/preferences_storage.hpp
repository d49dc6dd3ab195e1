#pragma once
// Where the preferences text lives. On the desktop it is one file, replaced
// atomically; the browser build puts it in the page's storage behind the
// same small interface.

#include <filesystem>
#include <string>

namespace Engine {

class PreferencesStorage {
public:
    // Failed: the text is not a preferences text (set aside). Denied: it is
    // there but may not be read; it is left alone and never written over.
    enum class ReadResult { Ok, Missing, Failed, Denied };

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
    // Who else writes this storage ("process 1234"), after Read; while
    // someone does, Write refuses and the text is only read.
    virtual std::string OtherWriter() const { return {}; }
};

// One JSON file of at most 16 MB (a larger one counts as damaged). Writes
// go to a temporary file of the writer's own ("<file>.tmp.XXXXXX") in the
// same folder, are flushed to disk, then renamed over the file, so that a
// reader sees the old text or the new one, never a part; a full disk or the
// file-size limit fails the write, the file stays as it was. A file that is
// a symbolic link is written through the link, the link kept.
//
// One game writes a file at a time: the first to read it holds an advisory
// lock ("<file>.lock", with its process id) while any of its storages of
// the file lives; another game's storage reads the file, names the holder
// in OtherWriter() and never writes. A damaged file becomes "<file>.corrupt", or
// "<file>.corrupt.2" and on when earlier ones are kept.
class FilePreferencesStorage final : public PreferencesStorage {
public:
    explicit FilePreferencesStorage(std::filesystem::path file) : _file(std::move(file)) {}
    ~FilePreferencesStorage() override;
    FilePreferencesStorage(const FilePreferencesStorage&) = delete;
    FilePreferencesStorage& operator=(const FilePreferencesStorage&) = delete;

    ReadResult Read(std::string& text, std::string& error) override;
    bool Write(const std::string& text, std::string& error) override;
    bool SetAside(std::string& error) override;
    std::string Describe() const override { return _file.string(); }
    std::string AsideName() const override { return _asideName; }
    std::string OtherWriter() const override { return _otherWriter; }

private:
    // The file written: the given path, or where its symbolic link points.
    std::filesystem::path Target() const;
    // Takes the lock once its folder exists; false when another holds it.
    bool Lock();

    std::filesystem::path _file;
    std::string _asideName;
    std::string _lockPath;  // set while this storage shares its game's lock
    std::string _otherWriter;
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

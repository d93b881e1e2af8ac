#pragma once
#include <string>

namespace engine {

// Process-wide store of small integer settings and progress flags, kept in
// <dataDir>/prefs.sqlite. Every SetInt is committed (and synced) before it
// returns, so a crash right after it loses nothing.
//
// Keys are exact byte strings: case-sensitive, any UTF-8, spaces allowed.
// If nothing was opened, the first use opens an in-memory store (with one
// warning) so that the game never crashes over a missing Open().
class Prefs {
public:
    // Opens <dataDir>/prefs.sqlite, creating the folder and file as needed.
    // A damaged file is moved aside to prefs.sqlite.corrupt-<UTC time> and a fresh
    // store started. A healthy file that cannot be written is opened read-only; one
    // that cannot be read is left alone. Returns false if no file could be used; the
    // store then lives in memory only (and the reason was logged as an error).
    static bool Open(const std::string& dataDir);
    // Open(DefaultDataDir()).
    static bool OpenDefault();
    // A store that is never written to disk, for tests of code that uses Prefs.
    static void OpenInMemory();
    static void Close();

    static bool IsOpen();
    // True when the file could be read but not written: values are kept, writes refused (one warning).
    static bool IsReadOnly();
    // One sentence for the player when the last Open could not use the file as it is
    // (damaged and set aside, read-only, not opened); empty when all is well. The log says more.
    static std::string Notice();
    // Path of the open file; empty when closed or in memory.
    static std::string CurrentPath();
    // $XDG_DATA_HOME/catgame, else $HOME/.local/share/catgame; empty if neither is set.
    static std::string DefaultDataDir();

    // Unknown keys, and stored values that are not 32-bit integers, read defaultValue.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    // True if the key has an entry, whatever its value.
    static bool HasKey(const std::string& key);

    // Removes every entry. For tests only: the game never deletes a pref.
    static void DeleteAll();
};

} // namespace engine

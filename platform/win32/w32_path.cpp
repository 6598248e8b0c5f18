/*
 * Turns a Windows-style name into a path to open, first turning backslashes into slashes. When
 * that path does not exist, each component is matched against the folder resolved so far, first
 * exactly and then without regard to case. The first component with no match ends the search, and
 * the slash-converted name is returned as it is.
 */
#include "platform/win32/w32_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `component` without regard to
// case; empty when there is none.
std::string MatchInFolder(const std::string& folder, const std::string& component)
{
    // An empty folder means the working directory.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::string();
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
        if (strcasecmp(entry->d_name, component.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

std::string W32_NativePath(const char* name)
{
    if (!name)
        return std::string();
    std::string path(name);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty() || Exists(path))
        return path;

    std::vector<std::string> components;
    size_t start = 0;
    // The <= test makes a trailing slash give an empty last component: "a/b/" splits into "a", "b"
    // and "".
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        components.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    // A leading slash gives an empty first component, which the loop skips, so the root is put in
    // front here.
    std::string resolved = path[0] == '/' ? "/" : "";
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        if (component.empty() || component == ".")
            continue;
        std::string exact = resolved + component;
        std::string next;
        // ".." is taken as written and never looked up.
        if (component == ".." || Exists(exact)) {
            next = exact;
        } else {
            std::string match = MatchInFolder(resolved.empty() ? "." : resolved, component);
            if (match.empty())
                return path;
            next = resolved + match;
        }
        resolved = next;
        if (i + 1 < components.size())
            resolved += '/';
    }
    return resolved;
}

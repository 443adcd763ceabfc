// Writes the arguments it was started with, as the C runtime's rules split its command
// line, one a line in UTF-8, to the file that PELMARIS_ARGUMENTS_FILE names: the tests see
// what a program started by the program gets.
#include <string>
#include <windows.h>

#include <shellapi.h>

int main()
{
    std::wstring file(32768, L'\0');
    const DWORD n = GetEnvironmentVariableW(L"PELMARIS_ARGUMENTS_FILE", file.data(), 32768);
    if (n == 0 || n >= 32768)
        return 2;
    file.resize(n);
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return 3;
    std::string text;
    for (int i = 1; i < count; ++i) {
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(size_t(size > 0 ? size : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, utf8.data(), size, nullptr, nullptr);
        text += utf8.c_str();
        text += '\n';
    }
    LocalFree(arguments);
    // Whole or not at all: the test reads the file as soon as it has the name.
    const std::wstring part = file + L".part";
    const HANDLE h =
        CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 4;
    DWORD written = 0;
    const bool ok =
        WriteFile(h, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    CloseHandle(h);
    return ok && MoveFileExW(part.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 5;
}

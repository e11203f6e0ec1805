#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

// The handheld system's calls that the forms make, with the meaning of their arguments kept: UTF-16
// texts, opaque handles, and the numeric flags and indices of the original system.
namespace platform {

using BOOL = int;
using UINT = unsigned int;
using LPCWSTR = const char16_t*;
using LPWSTR = char16_t*;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;

using HWND = struct HWND__*;
using HINSTANCE = struct HINSTANCE__*;
using HDC = struct HDC__*;
// An owning handle to a loaded bitmap: freed by DeleteObject, or by the TBitmap it is handed to.
using HBITMAP = struct HBITMAP__*;

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

inline constexpr int SW_RESTORE = 9;
inline constexpr WORD VK_LEFT = 0x25;
inline constexpr WORD VK_UP = 0x26;
inline constexpr WORD VK_RIGHT = 0x27;
inline constexpr WORD VK_DOWN = 0x28;
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_TIMEOUT = 1460;
inline constexpr UINT SPI_GETWORKAREA = 48;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYMENU = 15;
inline constexpr UINT DT_WORDBREAK = 0x00010;
inline constexpr UINT DT_EDITCONTROL = 0x02000;
inline constexpr UINT DT_END_ELLIPSIS = 0x08000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x40000;

// The program's module instance, for the loads below.
HINSTANCE HInstance();

// A top-level window titled `windowName` in this or another running program of this user; 0 if none.
// When it returns 0 because a running program kept too busy to answer, GetLastError gives ERROR_TIMEOUT.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
// Taken by a starting program before FindWindowW looks for a running copy, and held until its own
// window is registered and answering, so that starts at the same moment cannot all find nothing and all
// open a window. One per user: the lock is on the folder where the running copies answer, so no entry
// in it can turn the lock off. The constructor waits while another start holds it, for at most `wait`;
// once it has waited `NoticeAfter`, it calls `stillWaiting` (if given) once. The lock ends with
// the process, however that ends.
class StartupLock {
public:
    enum class Outcome {
        Held,
        // There is no private folder to meet in: the program runs on its own, unlocked.
        NoPlace,
        // Another start held the lock for the whole wait: it started and does not answer.
        Busy,
        // The folder could not be locked; Error() says why.
        Failed,
    };
    static constexpr std::chrono::milliseconds NoticeAfter{1000};

    explicit StartupLock(std::chrono::milliseconds wait, const std::function<void()>& stillWaiting = {});
    ~StartupLock();
    StartupLock(const StartupLock&) = delete;
    StartupLock& operator=(const StartupLock&) = delete;
    void Release();

    Outcome Result() const { return outcome_; }
    // The folder locked, or that could not be.
    const std::string& Place() const { return place_; }
    std::error_code Error() const { return error_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::NoPlace;
    std::string place_;
    std::error_code error_;
};

// The error of this thread's last system call that reports one, ERROR_SUCCESS when it had none.
DWORD GetLastError();
BOOL ShowWindow(HWND window, int command);
BOOL SetForegroundWindow(HWND window);

// An embedded bitmap found by name without regard to case; null for an unknown or empty name.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
BOOL DeleteObject(HBITMAP bitmap);

// String-table text `id` copied into `buffer` (at most size - 1 units and a terminating 0); returns the
// number of units copied, 0 when there is no such text.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format);

BOOL SystemParametersInfoW(UINT action, UINT param, void* value, UINT winIni);
int GetSystemMetrics(int index);

// The decimal separator of the device's regional settings (the system locale), as UTF-8.
std::string DecimalSeparator();

} // namespace platform

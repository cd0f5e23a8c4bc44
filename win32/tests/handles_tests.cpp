// The handle owners: the owner's rules (close once, move, "none") with a
// kind that counts its closes, then every real kind against the system,
// which tells whether the handle is still open.
#include "win32/handles.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "win32/tests/test_module.h"

namespace {

// Handles are addresses in this array; slot 0 stands for a second form of
// "none", as INVALID_HANDLE_VALUE is for files.
int Slots[4];
// Every call to CountedKind::Close appends here in call order, so a test can compare the whole
// sequence: a handle closed twice would show up twice, and one never closed would be absent.
std::vector<int*> Closed;

// The kind that HandleOwner is built on here: it names the handle type, the value for "none", the
// test for "none" and the close step. Close only records the handle, so the tests can count closes
// without touching the system.
struct CountedKind {
  using Handle = int*;
  static Handle None() { return nullptr; }
  // Both nullptr and &Slots[0] count as none, so an owner given either must behave as empty;
  // &Slots[1] or &Slots[2] count as live handles.
  static bool IsNone(Handle handle) { return handle == nullptr || handle == &Slots[0]; }
  static void Close(Handle handle) { Closed.push_back(handle); }
};
using Counted = HandleOwner<CountedKind>;

class HandleOwnerRules : public testing::Test {
 protected:
  // Closed is a global shared by every test in this suite, so clearing it first keeps one test's
  // closes out of the next test's expectations.
  void SetUp() override { Closed.clear(); }
};

static_assert(!std::is_copy_constructible_v<Counted> && !std::is_copy_assignable_v<Counted>,
              "a copy would close twice");
static_assert(std::is_nothrow_move_constructible_v<Counted> && std::is_nothrow_move_assignable_v<Counted>);
static_assert(!std::is_copy_constructible_v<KernelHandle> && !std::is_copy_constructible_v<ModuleHandle> &&
              !std::is_copy_constructible_v<RegistryKey> && !std::is_copy_constructible_v<FontHandle>);

TEST_F(HandleOwnerRules, ClosesItsHandleOnceWhenItGoes) {
  { const Counted owner(&Slots[1]); }
  EXPECT_EQ(Closed, std::vector<int*>{&Slots[1]});
}

TEST_F(HandleOwnerRules, MoveHandsTheHandleOverAndTheSourceClosesNothing) {
  {
    Counted source(&Slots[1]);
    const Counted target(std::move(source));
    // The moved-from owner tests false, and when it leaves scope it adds nothing to Closed, as the
    // check after the block shows.
    EXPECT_FALSE(source);
    EXPECT_EQ(target.get(), &Slots[1]);
    EXPECT_TRUE(Closed.empty());
  }
  EXPECT_EQ(Closed, std::vector<int*>{&Slots[1]});
}

TEST_F(HandleOwnerRules, MoveAssignmentClosesWhatTheTargetHeld) {
  {
    Counted source(&Slots[1]);
    Counted target(&Slots[2]);
    target = std::move(source);
    // Assigning over a live owner closes the handle it held, here Slots[2], at that moment and not
    // when the target goes.
    EXPECT_EQ(Closed, std::vector<int*>{&Slots[2]});
    EXPECT_EQ(target.get(), &Slots[1]);
    EXPECT_FALSE(source);
  }
  // Slots[2] is closed at the assignment and Slots[1] when target leaves; source adds nothing
  // because it was left empty.
  EXPECT_EQ(Closed, (std::vector<int*>{&Slots[2], &Slots[1]}));
}

TEST_F(HandleOwnerRules, MoveAssignmentToItselfKeepsTheHandleOpen) {
  Counted owner(&Slots[1]);
  // Going through a reference makes the move a self-move without the compiler seeing both sides as
  // the same name; the owner must neither close nor drop its handle.
  Counted& same = owner;
  owner = std::move(same);
  EXPECT_EQ(owner.get(), &Slots[1]);
  EXPECT_TRUE(Closed.empty());
}

TEST_F(HandleOwnerRules, ResetClosesTheOldHandleOnceAndHoldsTheNew) {
  {
    Counted owner(&Slots[1]);
    owner.reset(&Slots[2]);
    EXPECT_EQ(Closed, std::vector<int*>{&Slots[1]});
    EXPECT_EQ(owner.get(), &Slots[2]);
    // reset() with no argument closes Slots[2] at once and leaves the owner empty, which gives the
    // second entry checked below.
    owner.reset();
    EXPECT_FALSE(owner);
  }
  EXPECT_EQ(Closed, (std::vector<int*>{&Slots[1], &Slots[2]}));
}

TEST_F(HandleOwnerRules, ReleaseGivesTheHandleUpUnclosed) {
  {
    Counted owner(&Slots[1]);
    // release hands back the handle and empties the owner, so leaving scope closes nothing.
    EXPECT_EQ(owner.release(), &Slots[1]);
    EXPECT_FALSE(owner);
  }
  EXPECT_TRUE(Closed.empty());
}

TEST_F(HandleOwnerRules, PutClosesWhatIsHeldAndTakesWhatTheCallWrites) {
  {
    Counted owner(&Slots[1]);
    *owner.Put() = &Slots[2];
    // Put closes the old handle before the caller writes through the pointer it returns, so
    // Slots[1] is already in Closed here.
    EXPECT_EQ(Closed, std::vector<int*>{&Slots[1]});
    EXPECT_EQ(owner.get(), &Slots[2]);
  }
  EXPECT_EQ(Closed, (std::vector<int*>{&Slots[1], &Slots[2]}));
}

// Every form of "none", however it arrives, is an empty owner that closes
// nothing and compares equal to null.
TEST_F(HandleOwnerRules, EveryFormOfNoneIsEmpty) {
  for (int* none : {static_cast<int*>(nullptr), &Slots[0]}) {
    SCOPED_TRACE(none == nullptr ? "null" : "second form");
    {
      Counted constructed(none);
      EXPECT_FALSE(constructed);
      EXPECT_TRUE(constructed == nullptr);
      EXPECT_EQ(constructed.get(), nullptr);
      // Resetting a live owner to none closes Slots[1], and this is the only close each pass
      // expects.
      Counted reset(&Slots[1]);
      reset.reset(none);
      EXPECT_FALSE(reset);
      Counted put;
      *put.Put() = none;  // written as the call answered it
      EXPECT_FALSE(put);
      EXPECT_EQ(put.get(), nullptr);
      // Releasing an empty owner answers nullptr, whichever form of none it was given.
      EXPECT_EQ(put.release(), nullptr);
    }
    EXPECT_EQ(Closed, std::vector<int*>{&Slots[1]});
    // Cleared so that the second pass checks its own single close of Slots[1].
    Closed.clear();
  }
}

// The real kinds: each row makes a live handle, and asks the system whether
// one is still open.
struct KernelEvent {
  using Owner = KernelHandle;
  // Creates an unnamed manual-reset event that starts unsignaled; any live kernel handle is enough
  // here.
  static Owner Make() { return Owner(CreateEventW(nullptr, TRUE, FALSE, nullptr)); }
  static bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    // GetHandleInformation fails on a handle that is no longer open, so its result serves as the
    // open test.
    return GetHandleInformation(handle, &flags) != 0;
  }
  // Kernel handles accept both null and INVALID_HANDLE_VALUE as none, and each must become an
  // owner whose get() is nullptr.
  static std::vector<HANDLE> NoneForms() { return {nullptr, INVALID_HANDLE_VALUE}; }
};
struct KernelFile {
  using Owner = KernelHandle;
  static Owner Make() {
    wchar_t folder[MAX_PATH];
    wchar_t path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // With 0 as the unique number, GetTempFileNameW creates the file; CREATE_ALWAYS then opens
    // over it.
    GetTempFileNameW(folder, L"kst", 0, path);
    // FILE_FLAG_DELETE_ON_CLOSE removes the temporary file when the owner closes the handle, so
    // the test leaves no file behind.
    return Owner(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  }
  static bool IsOpen(HANDLE handle) { return KernelEvent::IsOpen(handle); }
  // What a CreateFile that failed answers.
  static std::vector<HANDLE> NoneForms() {
    return {nullptr,
            CreateFileW(L"C:\\no such folder\\no such file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)};
  }
};
struct LoadedModule {
  using Owner = ModuleHandle;
  static Owner Make() { return Owner(LoadLibraryW(TestModulePath().c_str())); }
  static bool IsOpen(HMODULE module) { return IsLoaded(module); }
  // A failed LoadLibraryW answers null, so both entries test the null form.
  static std::vector<HMODULE> NoneForms() { return {nullptr, LoadLibraryW(L"C:\\no such folder\\none.dll")}; }
};
// The process does not end here: it frees as the other does.
struct ModuleLeftAtExit {
  using Owner = ModuleHandleLeftAtExit;
  static Owner Make() { return Owner(LoadLibraryW(TestModulePath().c_str())); }
  static bool IsOpen(HMODULE module) { return IsLoaded(module); }
  static std::vector<HMODULE> NoneForms() { return {nullptr}; }
};
struct OpenedKey {
  using Owner = RegistryKey;
  static Owner Make() {
    Owner key;
    // Put lets RegOpenKeyExW write the opened key straight into the owner.
    RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Put());
    return key;
  }
  static bool IsOpen(HKEY key) {
    DWORD subkeys = 0;
    // RegQueryInfoKeyW needs an open key, so a closed one makes it return an error.
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS;
  }
  static std::vector<HKEY> NoneForms() { return {nullptr}; }
};
template <class Handle, DWORD kType>
bool IsGdiObject(Handle object) {
  // GetObjectType answers 0 for a handle that is no longer a GDI object, so a deleted object never
  // matches kType.
  return GetObjectType(object) == kType;
}
struct Font {
  using Owner = FontHandle;
  static Owner Make() {
    LOGFONTW font = {};
    // A negative lfHeight asks for a character height of 12 logical units; the other fields stay
    // zero.
    font.lfHeight = -12;
    return Owner(CreateFontIndirectW(&font));
  }
  static bool IsOpen(HFONT font) { return IsGdiObject<HFONT, OBJ_FONT>(font); }
  static std::vector<HFONT> NoneForms() { return {nullptr}; }
};
struct Brush {
  using Owner = BrushHandle;
  static Owner Make() { return Owner(CreateSolidBrush(RGB(1, 2, 3))); }
  static bool IsOpen(HBRUSH brush) { return IsGdiObject<HBRUSH, OBJ_BRUSH>(brush); }
  static std::vector<HBRUSH> NoneForms() { return {nullptr}; }
};
struct Bitmap {
  using Owner = BitmapHandle;
  // A 2-by-2 bitmap with one plane and one bit per pixel; nullptr leaves its bits unset.
  static Owner Make() { return Owner(CreateBitmap(2, 2, 1, 1, nullptr)); }
  static bool IsOpen(HBITMAP bitmap) { return IsGdiObject<HBITMAP, OBJ_BITMAP>(bitmap); }
  static std::vector<HBITMAP> NoneForms() { return {nullptr}; }
};
struct MemoryDc {
  using Owner = MemoryDcHandle;
  // A null DC makes the memory DC compatible with the screen.
  static Owner Make() { return Owner(CreateCompatibleDC(nullptr)); }
  static bool IsOpen(HDC dc) { return IsGdiObject<HDC, OBJ_MEMDC>(dc); }
  static std::vector<HDC> NoneForms() { return {nullptr}; }
};
struct Icon {
  using Owner = IconHandle;
  static Owner Make() {
    // One bit per pixel: 16 × 16 / 8 = 32 bytes for each mask.
    const BYTE andMask[16 * 16 / 8] = {};
    const BYTE xorMask[16 * 16 / 8] = {};
    return Owner(CreateIcon(nullptr, 16, 16, 1, 1, andMask, xorMask));
  }
  static bool IsOpen(HICON icon) {
    ICONINFO info = {};
    // GetIconInfo creates mask and color bitmaps that the caller owns, so they are deleted here so
    // the check does not leak GDI objects; hbmColor is null for a monochrome icon.
    if (!GetIconInfo(icon, &info)) return false;
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return true;
  }
  static std::vector<HICON> NoneForms() { return {nullptr}; }
};
struct PopupMenu {
  using Owner = MenuHandle;
  static Owner Make() { return Owner(CreatePopupMenu()); }
  static bool IsOpen(HMENU menu) { return IsMenu(menu) != FALSE; }
  static std::vector<HMENU> NoneForms() { return {nullptr}; }
};

struct Window {
  using Owner = WindowHandle;
  static Owner Make() {
    // A 1-by-1 popup STATIC window with no parent or menu is enough to have a window handle.
    return Owner(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  }
  static bool IsOpen(HWND window) { return IsWindow(window) != FALSE; }
  static std::vector<HWND> NoneForms() { return {nullptr}; }
};
// A hook is there while its procedure still sees the windows this thread
// makes.
struct Hook {
  // Counts HCBT_CREATEWND notifications, which arrive only while the hook is installed.
  static inline int Seen = 0;
  static LRESULT CALLBACK CountCreations(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) ++Seen;
    // The notification is passed on to any other hook, and that hook's answer is returned
    // unchanged.
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  using Owner = HookHandle;
  // The hook covers only the current thread, so a null module is enough, and only windows this
  // thread creates are counted.
  static Owner Make() { return Owner(SetWindowsHookExW(WH_CBT, CountCreations, nullptr, GetCurrentThreadId())); }
  static bool IsOpen(HHOOK) {
    const int before = Seen;
    // The window made here is destroyed at the semicolon; only its creation matters, because it
    // raises Seen if the hook is still set.
    Window::Make();
    return Seen > before;
  }
  static std::vector<HHOOK> NoneForms() { return {nullptr}; }
};

template <class Kind>
class RealHandleKinds : public testing::Test {};
using Kinds = testing::Types<KernelEvent, KernelFile, LoadedModule, ModuleLeftAtExit, OpenedKey, Font, Brush, Bitmap,
                             MemoryDc, Icon, PopupMenu, Window, Hook>;
TYPED_TEST_SUITE(RealHandleKinds, Kinds);

TYPED_TEST(RealHandleKinds, AnOwnerClosesItsHandleWhenItGoes) {
  // The owner is a temporary, so it closes the handle before the next line; the system is then
  // asked about a handle value that is no longer open.
  auto handle = TypeParam::Make().get();  // the owner is gone at the semicolon
  EXPECT_NE(handle, nullptr);
  EXPECT_FALSE(TypeParam::IsOpen(handle));
}

TYPED_TEST(RealHandleKinds, AMoveKeepsTheHandleOpenInItsNewOwner) {
  typename TypeParam::Owner first = TypeParam::Make();
  const auto handle = first.get();
  // ASSERT stops the test if Make failed, so the later open checks never run on a handle that
  // never existed.
  ASSERT_TRUE(TypeParam::IsOpen(handle));
  typename TypeParam::Owner second(std::move(first));
  EXPECT_TRUE(TypeParam::IsOpen(handle));
  EXPECT_FALSE(first);
  typename TypeParam::Owner third;
  third = std::move(second);
  EXPECT_TRUE(TypeParam::IsOpen(handle));
  third.reset();
  EXPECT_FALSE(TypeParam::IsOpen(handle));
}

TYPED_TEST(RealHandleKinds, WhatAFailedCallAnswersIsEmpty) {
  for (const auto none : TypeParam::NoneForms()) {
    // Each failed form is given straight to the constructor and must leave the owner empty, with
    // get() answering nullptr.
    const typename TypeParam::Owner owner(none);
    EXPECT_FALSE(owner);
    EXPECT_EQ(owner.get(), nullptr);
  }
}

// A registration is listed by the system until its owner goes; one the
// system refuses is empty.
TEST(RawInputRegistrationOwner, RemovesItsCollectionWhenItGoes) {
  constexpr USHORT kConsumerPage = 0x0C, kConsumerControl = 0x01;
  const auto registered = [] {
    UINT count = 0;
    // Called with a null buffer, it only reports how many devices are registered.
    GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
    std::vector<RAWINPUTDEVICE> devices(count);
    // No registrations, or a failed second call, both count as "not registered".
    if (count == 0 ||
        GetRegisteredRawInputDevices(devices.data(), &count, sizeof(RAWINPUTDEVICE)) == static_cast<UINT>(-1)) {
      return false;
    }
    for (const RAWINPUTDEVICE& device : devices) {
      if (device.usUsagePage == kConsumerPage && device.usUsage == kConsumerControl) return true;
    }
    return false;
  };
  const WindowHandle window = Window::Make();
  ASSERT_TRUE(window);
  {
    const RawInputRegistration registration =
        RegisterRawInput(kConsumerPage, kConsumerControl, RIDEV_INPUTSINK, window.get());
    ASSERT_TRUE(registration);
    EXPECT_TRUE(registered());
  }
  EXPECT_FALSE(registered());
  // Input while in the background needs a window to send it to.
  EXPECT_FALSE(RegisterRawInput(kConsumerPage, kConsumerControl, RIDEV_INPUTSINK, nullptr));
  // A refused registration leaves nothing behind for the system to list.
  EXPECT_FALSE(registered());
}

// A search ends with FindClose; a failed one (INVALID_HANDLE_VALUE) is empty.
TEST(FindHandleOwner, HoldsASearchAndTakesAFailedOneAsEmpty) {
  WIN32_FIND_DATAW found;
  FindHandle search(FindFirstFileW(L"C:\\windows\\*", &found));
  EXPECT_TRUE(search);
  // FindNextFileW works only on a live search, so this shows the owner holds the handle
  // FindFirstFileW returned.
  EXPECT_TRUE(FindNextFileW(search.get(), &found));
  FindHandle none(FindFirstFileW(L"C:\\no such folder\\*", &found));
  EXPECT_FALSE(none);
}

}  // namespace

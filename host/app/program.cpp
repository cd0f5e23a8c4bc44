#include "host/app/program.h"

#include "common/text.h"
#include "host/app/running_copy.h"
#include "host/app/settings_folder.h"
#include "host/base/application.h"
#include "host/base/builtin_texts.h"
#include "host/base/foreground.h"
#include "host/settings_ui/menu_size_choice.h"
#include "plugin_api/kestrum_plugin.h"
#include "win32/ansi_folder.h"
#include "win32/module_path.h"

Program::Program() = default;

Program::~Program() {
  // Not the reverse of creation. First what could still call the other
  // parts (the show-settings hook, the guide); the localization, which keeps
  // the entry dialog and the menu; the entry dialog, whose window the
  // settings window owns once it has shown (Windows would destroy it with
  // its owner); the menu (its poll timer and tray icon go with it, so
  // nothing polls the plug-in any more); the receiver activation and the
  // settings window; and last the plug-in host, which unloads the plug-in.
  showSettingsHook_.Reset();
  guide_.reset();
  localization_.reset();
  entryDialog_.reset();
  menu_.reset();
  activation_.reset();
  settings_.reset();
  plugins_.reset();
}

bool Program::Start() {
  programFolder_ = ModuleFolder(nullptr);  // the program's own
  OpenedSettings opened = OpenSettingsRoot(programFolder_);
  settingsRoot_ = std::move(opened.Root);
  settings_ = std::make_unique<SettingsWindow>(
      settingsRoot_, receiver_, programFolder_ + L"Help\\Kestrum.chm",
      SettingsWindow::Events{
          [this](size_t) { activation_->ActivateSelectedReceiver(); }, [this] { Quit(); },
          [this](const std::wstring& text, bool picked) { localization_->LanguageBoxChanged(text, picked); },
          [this] {
            if (guide_) guide_->Start();
          }});
  localization_ = std::make_unique<Localization>(*settings_, settingsRoot_, programFolder_ + L"localization\\");
  localization_->FillLanguageList();

  // What the user chose for a plug-in is stored under the settings root:
  // the plug-ins learn where it is before any of them loads.
  SetEnvironmentVariableA(kSettingsFolderVariable, settingsRoot_.Folder().c_str());
  // Plug-ins come from the program's own folder only, never from the
  // settings root, which the user can write. The folder is spelled as the
  // settings root is: a copy in a folder the code page cannot spell finds
  // its plug-ins through the short name.
  plugins_ = std::make_unique<PluginHost>(AnsiFolder(programFolder_) + "Drivers\\");
  activation_ = std::make_unique<ReceiverActivation>(*plugins_, *settings_, settingsRoot_, receiver_);
  if (!activation_->ListReceivers()) {
    // Shown before any language is applied: always the built-in texts.
    Application::ShowMessage(FormatOneArg(kNoPluginsFormat, kNoPluginsFolder), kAttentionCaption, MB_OK);
    return false;
  }
  // A new user's menu is made for the TV; an earlier user's keeps its look.
  if (opened.FirstStart) RunGuarded([&] { WriteNewSettingsAppearance(settingsRoot_); });
  settings_->CreateInfoLabels();
  // Made before the menu, so that it hears the receiver's state from the
  // first report on.
  guide_ = std::make_unique<GuideWindow>(GuideWindow::Parts{settingsRoot_, receiver_, *plugins_, *settings_,
                                                            [this] { menu_->ShowMenuFromTray(); },
                                                            [this] {
                                                              if (IsWindowVisible(menu_->Handle()))
                                                                TakeForeground(menu_->Handle());
                                                            }});
  activation_->SelectConfiguredReceiver();

  menu_ = std::make_unique<MenuWindow>(
      *plugins_, settingsRoot_, receiver_,
      MenuWindow::SettingsAccess{[this] { settings_->ShowSettings(); }, [this] { return settings_->Enabled(); }});
  settings_->SetMenuWindow(menu_->Handle());
  menu_->StatusIndicator().OnLineChanged = [this](const std::wstring& line) {
    settings_->ShowReceiverStatus(line);
    if (guide_) guide_->ShowReceiverStatus(line);
  };
  activation_->AttachMenu(*menu_);
  activation_->ActivateSelectedReceiver();
  // The stored appearance once more, now that everything is in place.
  RunGuarded([&] { settings_->LoadAppearance(); });
  // While the settings window or the guide is in front, presses teach their
  // lists or steer the guide. Only a window on screen can be in front: a
  // hidden one costs no further call.
  menu_->SetLearner({[this] {
                       const HWND settings = settings_->Handle();
                       return (IsWindowVisible(settings) && GetForegroundWindow() == settings) ||
                              (guide_ && guide_->TakesRemotePresses());
                     },
                     [this](uint32_t code) {
                       if (!(guide_ && guide_->TakeRemotePress(code))) settings_->TakeRemotePress(code);
                     }});

  entryDialog_ = std::make_unique<EntryDialog>();
  settings_->SetEntryDialog(entryDialog_.get());
  RunGuarded([&] { localization_->ApplyStartLanguage(*entryDialog_, *menu_); });
  // Only now can a second start's request be answered.
  AcceptShowSettingsMessage(menu_->Handle());
  showSettingsHook_ = Application::Instance().AddMessageHook([this](MSG& msg, bool& handled) {
    if (msg.message != ShowSettingsMessage() || msg.hwnd != menu_->Handle()) return;
    handled = true;
    BringSettingsForward();
  });
  started_ = true;
  TellAboutSettingsFolder(opened);
  // A new user is guided from the receiver to a menu that works. Once only,
  // since this start has written Preferences.ini.
  if (opened.FirstStart) guide_->Start();
  // A session's end that came while a call into the tray or a plug-in's box
  // let sent messages through: the end comes now that start-up is done.
  if (endRequested_) PostMessageW(menu_->Handle(), WM_CLOSE, 0, 0);
  return true;
}

void Program::TellAboutSettingsFolder(const OpenedSettings& opened) {
  const MessageTexts& texts = CurrentTexts();
  const std::wstring* text = nullptr;
  if (opened.Notice == SettingsNotice::InLocalFolder) text = &texts.settingsInLocalFolder;
  if (opened.Notice == SettingsNotice::FolderUnspellable) text = &texts.settingsFolderUnspellable;
  if (!text) return;
  // In the user's language, now that it is applied.
  Application::ShowMessage(FormatTranslated(*text, opened.NoticeFolder), texts.attentionCaption,
                           MB_OK | MB_ICONWARNING);
}

int Program::RunMessageLoop() { return Application::Instance().Run(); }

void Program::BringSettingsForward() {
  // A new user still in the guide gets the guide back.
  if (guide_ && IsWindowVisible(guide_->Handle())) {
    SetForegroundWindow(guide_->Handle());
    return;
  }
  if (settings_->Enabled()) {
    settings_->ShowSettings();
    return;
  }
  // A dialog or box of the settings window is open: it is what the user
  // needs to see.
  SetForegroundWindow(GetLastActivePopup(settings_->Handle()));
}

void Program::Quit() {
  endRequested_ = true;
  if (started_) SendMessageW(menu_->Handle(), WM_CLOSE, 0, 0);
}

#pragma once
// TFormx, the settings window. It is created first, hidden, and its creation
// drives the whole start-up; it owns the plug-in host and frees it last, so a
// plug-in is unloaded only after polling has stopped. Closing it only hides it.
#include <memory>
#include <string>

#include "host/forms/window.h"
#include "host/menu_window.h"
#include "host/plugin_host.h"

class TFormx : public TWindow {
 public:
  TFormx();
  ~TFormx() override;

  // False when no usable plug-in was found: the program then ends.
  bool StartupOk = false;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FormCreate();
  bool FillDriverList();
  void SelectConfiguredDriver();
  void ChangeDriver();
  void ComboBox7Change();
  void ShowSettings();
  std::string SelectedDriverName() const;

  std::unique_ptr<TCurrentDriver> CurrentDriver;
  std::unique_ptr<TControl> ComboBox7;
  std::unique_ptr<TControl> CloseButton;
  std::unique_ptr<TForm1> Form1;
  bool startupDone_ = false;
  bool endRequested_ = false;
};

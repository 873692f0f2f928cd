#pragma once
// The keys of the sale screen's small dialogs, previewed before their controls: Enter moves to the next
// control when the installation asks for it (its character never reaches a control nor presses a
// button), Esc closes, and with the POS mini keyboard on, its keys configured as "Seta Esquerda", "Seta
// Direita", "Apaga Caracter" and "Sair do Sistema" act as the arrows, Backspace and Esc.
#include <Qt>
#include <functional>

class QDialog;
class QLineEdit;
namespace vd {
class FocusController;
}

namespace riziza {

class TFVendaRiziza;

struct OpcoesTeclasDialogo {
  bool escFecha = true;
  bool enterSempreMuda = false;  // Enter moves whatever the installation says
  // The dialog's own keys, seen after the mini keyboard's and before Enter and Esc; a key set to 0 is taken.
  std::function<void(int& key, Qt::KeyboardModifiers mods)> proprias;
};

// Whether Enter moves to the next control on this installation ("MUDARCAMPO" of the installation row).
bool EnterMudaCampo(const TFVendaRiziza& venda);

// An amount typed on the POS mini keyboard: its Backspace key takes the last character off and its "Virgula" key
// (";" and "/" also by their key codes) adds the decimal comma once, never first. A key it takes becomes 0.
void TeclaValorMiniTeclado(const TFVendaRiziza& venda, QLineEdit* campo, int& key);

vd::FocusController* LigaTeclasDialogo(QDialog& dialogo, const TFVendaRiziza& venda, OpcoesTeclasDialogo opcoes = {});

}  // namespace riziza

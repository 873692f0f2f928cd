/*
 * Turns key presses into moves, edits or a close for small dialogs. A key goes through a fixed
 * order: mini keyboard translation, the dialog's own handler, then Enter and Esc, and setting it
 * to 0 consumes it. TeclaValorMiniTeclado stands apart and edits an amount field with the key its
 * caller passes.
 */
#include "riziza/teclasdialogo.h"

#include <QDialog>
#include <QLineEdit>

#include "platform/ui/focuscontroller.h"
#include "platform/ui/keys.h"
#include "riziza/entradaitens_p.h"
#include "riziza/vendariziza.h"

namespace riziza {

bool EnterMudaCampo(const TFVendaRiziza& venda) {
  const auto inf = venda.linhaParametros("INF_CLIENTE");
  // The move is on only for the text "False"; another value or a missing row leaves it off.
  return inf && itens::texto(*inf, "MUDARCAMPO") == u"False";
}

vd::FocusController* LigaTeclasDialogo(QDialog& dialogo, const TFVendaRiziza& venda, OpcoesTeclasDialogo opcoes) {
  auto* teclas = new vd::FocusController(&dialogo);
  const bool muda = opcoes.enterSempreMuda || EnterMudaCampo(venda);
  // Holds the dialog and the sale by reference, so both must outlive the handler.
  teclas->onKeyDown = [&dialogo, &venda, teclas, muda, opcoes](int& key, Qt::KeyboardModifiers mods) {
    if (venda.TeclaMini(key, venda.mini.TeclaSetaEsquerda))
      key = vd::vk::Left;
    else if (venda.TeclaMini(key, venda.mini.TeclaSetaDireita))
      key = vd::vk::Right;
    else if (venda.TeclaMini(key, venda.mini.TeclaApagaCaracter))
      key = vd::vk::Back;
    else if (venda.TeclaMini(key, venda.mini.TeclaSairSistema))
      key = vd::vk::Escape;
    if (opcoes.proprias) {
      opcoes.proprias(key, mods);
      if (key == 0) return;
    }
    if (key == vd::vk::Return) {
      if (muda) teclas->selectNext(!(mods & Qt::ShiftModifier));
      key = 0;
    } else if (key == vd::vk::Escape && opcoes.escFecha) {
      key = 0;
      dialogo.close();
    }
  };
  return teclas;
}

void TeclaValorMiniTeclado(const TFVendaRiziza& venda, QLineEdit* campo, int& key) {
  if (!venda.estacao().MiniTeclado) return;
  QString t = campo->text();
  if (key == vd::vk::Back) {
    t.chop(1);
    campo->setText(t);
    campo->setCursorPosition(int(t.size()));
    key = 0;
    return;
  }
  const QString virgula = venda.mini.TeclaVirgula;
  const bool tecladaVirgula = venda.TeclaMini(key, virgula) || (key == vd::vk::OemSemicolon && virgula == u";") ||
                              (key == vd::vk::OemSlash && virgula == u"/");
  // "12" becomes "12,"; "12,5" stays and the key is still taken; on an empty field the key passes
  // on.
  if (!tecladaVirgula || t.isEmpty()) return;
  if (!t.contains(u',')) {
    t += u',';
    campo->setText(t);
    campo->setCursorPosition(int(t.size()));
  }
  key = 0;
}

}  // namespace riziza

#pragma once
// Where each field of the invoice is printed on the installation's pre-printed invoice form: the form's
// position table (CONFIGNF), one row per field code, in whole millimetres from the top left of the
// field's band, with the field's font face and size.
#include <QString>
#include <map>

#include "platform/report/model.h"
#include "riziza/db.h"

namespace riziza::impressao {

struct PosicaoNF {
  QString fonte;
  int tamanho = 0, esquerda = 0, topo = 0, altura = 0, largura = 0;
};
// By field code ("001", "025", ...).
using PosicoesNF = std::map<QString, PosicaoNF>;

// The table's rows; empty when the installation has not laid out its form.
PosicoesNF LePosicoesNF(const Database& db);

struct OpcoesPosicoesNF {
  bool corpo = true;         // the additional body text is placed (code 200)
  bool naturezaItem = true;  // the items' nature column prints (code 203)
};

// Lays the form template out: the page (001), the header, detail and footer bands (005, 010, 015), then
// each field by its code; a field whose width and height are both 0 does not print. Throws
// vd::report::ReportError naming the field when the code the print needs has no row or a damaged one
// (a negative measure or size, a form without size).
void AplicaPosicoesNF(vd::report::Template& t, const PosicoesNF& posicoes, const OpcoesPosicoesNF& opcoes);

}  // namespace riziza::impressao

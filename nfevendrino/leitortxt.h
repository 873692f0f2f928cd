#pragma once
// The reading of the invoice's government TXT import file (as GeradorTXT writes it) into the NF-e document
// model, record by record. A bad line is an error that names it; no document comes back half read.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include "nfe/document/xml/nfe.h"

namespace nfevendrino {

// What the reading takes from the program around it rather than from the file.
struct ContextoLeitura {
  bool nfce = false;         // document type "NC"
  int decimaisUnitario = 2;  // unit-value decimals of the DANFE settings (2 to 6; others are brought into range)
  // "VALIDA TOTAIS NFE": the invoice total is checked against the sum of its parts.
  bool validaTotais = false;
  // The question when that sum and the file's total differ; true takes the sum. Without it the file's total
  // stays.
  std::function<bool(vd::Currency soma, vd::Currency totalNota)> confirmaTotal;
  // The emission form chosen on the form, with its justification and contingency time.
  vd::nfe::TdfeTipoEmissao tpEmis = vd::nfe::teNormal;
  QString xJust;
  vd::TDateTime dhCont;
  // DANFE kind; nullopt: the NFC-e kind, or the orientation the file carries.
  std::optional<vd::nfe::TdfeTipoImpressao> tpImp;
  QString verProc;  // version of the issuing program; empty: the one the file carries
  // The invoice's document references and the note text they add to the fiscal information.
  vd::nfe::TNFrefCollection referencias;
  QString notaReferencias;
  // The CEST of a fiscal classification (NCM) for an NF-e item; empty function: no CEST.
  std::function<QString(const QString& ncm)> cest;
};

class ErroLeituraTXT : public std::runtime_error {
 public:
  ErroLeituraTXT(int linha, const QString& texto);
  int linha;  // 1-based line of the file; 0 for the file as a whole
  QString texto;
};

// The file's bytes (Windows-1252, with or without the UTF-8 signature in front) read into a new document.
vd::nfe::TNFe LeTXT(const QByteArray& conteudo, const ContextoLeitura& contexto);
// The same from a file; a missing or unreadable file is an ErroLeituraTXT of line 0.
vd::nfe::TNFe LeArquivoTXT(const QString& caminho, const ContextoLeitura& contexto);

// The access key of a document read (the last 44 characters of its Id) and its XML file name, key + "-NFe.xml".
QString ChaveAcesso(const vd::nfe::TNFe& nfe);
QString NomeArquivoXML(const vd::nfe::TNFe& nfe);

}  // namespace nfevendrino

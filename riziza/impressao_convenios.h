#pragma once
// The voucher printer of the pharmacy agreements on a workstation without a fiscal printer (CF-e SAT, NFC-e):
// the Orbe component switched to the virtual non-fiscal printer, which prints one voucher text as a managerial
// report with the company's header on the receipt printer, in the copies asked, then feeds and cuts the paper.
// A printer failure is offered to the operator for a retry of the whole voucher.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/devices/orbeecf.h"

namespace riziza {

class Database;

class TImpressaoConveniosFarmacia {
 public:
  // `db` holds the EMPRESA rows of the header. Creating the printer makes every cut of the virtual printer the
  // partial one ("orbeecf001.ini" [Impressora] Comando_Corta_Papel_Completo takes Comando_Corta_Papel_Parcial).
  explicit TImpressaoConveniosFarmacia(const Database& db);
  ~TImpressaoConveniosFarmacia();
  TImpressaoConveniosFarmacia(const TImpressaoConveniosFarmacia&) = delete;
  TImpressaoConveniosFarmacia& operator=(const TImpressaoConveniosFarmacia&) = delete;

  // The voucher, one printed line per entry.
  QStringList Comprovante;

  // The components that print: the caller's (the sale form's); until set, components of the printer's own.
  void SetECF(vd::devices::OrbeECF* ecf);
  void SetECFVirtual(vd::devices::OrbeECFVirtualNaoFiscal* ecfVirtual);
  // The port printed on (the receipt printer's); the program folder's "ImpressaoComprovante.txt" by default.
  void SetPorta(const QString& porta) { porta_ = porta; }
  // The company whose EMPRESA row heads the voucher ("01" by default).
  void SetEmpresa(const QString& empresa) { empresa_ = empresa; }
  void SetLinhasEmBranco(int linhas) { linhasEmBranco_ = linhas; }
  void SetVias(int vias) { vias_ = vias; }

  vd::devices::OrbeECF* ECF() const { return ecf_; }
  vd::devices::OrbeECFVirtualNaoFiscal* ECFVirtual() const { return ecfVirtual_; }
  QString Porta() const { return porta_; }
  QString Empresa() const { return empresa_; }
  int LinhasEmBranco() const { return linhasEmBranco_; }
  int Vias() const { return vias_; }
  // True once the printing has ended, printed or given up by the operator.
  bool ImpressaoConcluida() const { return concluida_; }

  // Prints the voucher: nothing for an empty one. Keyboard and mouse are locked while it prints and given back on
  // every way out; errors of the set-up reach the caller, printing errors are asked about ("VENDRINO.") and tried
  // again, all copies, for as long as the operator answers Yes, three seconds after the answer.
  void Imprimir();

 private:
  void configuraECFVirtual();
  const Database& db_;
  std::unique_ptr<vd::devices::OrbeECF> ecfProprio_;
  std::unique_ptr<vd::devices::OrbeECFVirtualNaoFiscal> virtualProprio_;
  vd::devices::OrbeECF* ecf_ = nullptr;
  vd::devices::OrbeECFVirtualNaoFiscal* ecfVirtual_ = nullptr;
  QString porta_;
  QString empresa_ = QStringLiteral("01");
  int linhasEmBranco_ = 0;
  int vias_ = 1;
  bool concluida_ = false;
};

}  // namespace riziza

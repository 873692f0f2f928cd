#pragma once
// The card voucher after the coupon, printed on the fiscal printer by the calls of each maker's library: the steps
// the attempt loop of the card finalisation runs on one printer model. Every print sends the voucher twice; within
// one print each call is made only while the last one was good, and a failed call ends the print as failed.
#include <QString>
#include <QStringList>
#include <memory>

namespace riziza {

class TFVendaRiziza;

namespace tef {

class ViasTEF {
 public:
  virtual ~ViasTEF() = default;
  // The printer's state before each attempt; false when the printer is failing (the operator is then asked).
  virtual bool confere(int tentativa) = 0;
  // What the model does before the operator is asked (input is released by the loop right after).
  virtual void antesDaPergunta() {}
  // The model's reset after the operator asked for another attempt; `tentativa` is the attempt that failed.
  virtual void reinicia(int tentativa) = 0;
  // The voucher as a linked voucher (the first attempt) or as a managerial report (the later ones); true when
  // both copies were printed.
  virtual bool vinculado() = 0;
  virtual bool gerencial() = 0;
  // Once the transaction was confirmed or undone.
  virtual void fim() {}
};

// The calls of one print on a model's library: each call is made, and each pause taken, only while the last
// result was good by the library's own measure; the result is kept where the sale screen keeps the model's.
class Chamadas {
 public:
  Chamadas(int& retorno, bool (*bom)(int)) : r_(retorno), bom_(bom) {}
  bool ok() const { return bom_(r_); }
  int retorno() const { return r_; }
  void define(int r) { r_ = r; }
  template <class F>
  void operator()(F&& chamada) {
    if (ok()) r_ = chamada();
  }
  void pausa(int ms) const;

 private:
  int& r_;
  bool (*bom_)(int);
};

// The steps of the workstation's model for these voucher lines, the payment form `cobranca` (its key in COBRA) and
// the form's code `codigo` (COB_CODIGO); null for a model whose vouchers are not printed this way.
std::unique_ptr<ViasTEF> ViasDoModelo(TFVendaRiziza& v, const QStringList& linhas, const QString& cobranca,
                                      const QString& codigo);

// The linked voucher or managerial report an interrupted voucher print left open on the EPSON or SWEDA printer, closed
// when the operator is told of an undone transaction; nothing on the other models. A printer that does not answer is
// left as it is.
void FechaComprovanteAberto(TFVendaRiziza& v);
void FechaComprovanteAbertoEpson(TFVendaRiziza& v);
void FechaComprovanteAbertoSweda(TFVendaRiziza& v);

// The single pass of the printers that print the voucher without status, retry or undo (DIGIARTE).
bool ImprimeViasSemRetorno(TFVendaRiziza& v, const QStringList& linhas);

// The voucher lines in blocks of `tamanho` lines, each line ended by CR LF (filled with blanks and cut to 48
// characters first when `largura48`); the last block may be shorter.
QStringList Blocos(const QStringList& linhas, int tamanho, bool largura48);
// The voucher lines in groups of five, each line followed by a line feed, the last group completed with empty lines.
QStringList GruposDeCinco(const QStringList& linhas);

// Each model's steps.
std::unique_ptr<ViasTEF> ViasBematech(TFVendaRiziza& v, const QStringList& linhas, const QString& cobranca);
std::unique_ptr<ViasTEF> ViasDaruma(TFVendaRiziza& v, const QStringList& linhas, const QString& cobranca);
std::unique_ptr<ViasTEF> ViasElgin(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo);
std::unique_ptr<ViasTEF> ViasDataregisMFD(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo);
std::unique_ptr<ViasTEF> ViasEpson(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo);
std::unique_ptr<ViasTEF> ViasSweda(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo);

}  // namespace tef
}  // namespace riziza

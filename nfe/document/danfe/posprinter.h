#pragma once
// A receipt printer fed with lines of text carrying formatting tags ("<n>bold</n>", "</ce>",
// "<qrcode>...</qrcode>", "</corte_total>", ...), translated into the command set of its model and
// sent through a printer channel. One command table per model; the QR code is printed by the
// printer itself, and so is a Code 128 ("<code128>...</code128>") where the model draws one (Epson,
// Elgin); on the others the code goes as a raster image.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace vd::nfe {

enum TPosPrinterModelo { ppEpson, ppBematech, ppDaruma, ppElgin };

class EPosPrinter : public std::runtime_error {
 public:
  explicit EPosPrinter(const QString& msg) : std::runtime_error(msg.toStdString()), msg_(msg) {}
  const QString& Message() const { return msg_; }

 private:
  QString msg_;
};

class TOrbePosPrinter {
 public:
  TPosPrinterModelo Modelo = ppEpson;
  QString Porta;                // a printer port as the printer channel names it
  int ColunasFonteNormal = 48;  // columns of a line in the normal font
  int LinhasEntreCupons = 5;    // feed before a cut or at the end
  bool CortaPapel = true;
  int ErrorLevelQRCode = 0;  // 0..3: L, M, Q, H
  QStringList Buffer;        // one entry per line

  int ColunasFonteCondensada() const;
  bool Ativo() const { return ativo_; }
  void Ativar();
  void Desativar() { ativo_ = false; }

  // The bytes of the buffer (lines joined with CR LF) in this model's commands.
  QByteArray Traduzir(const QString& texto) const;
  // Sends the buffer `copias` times and clears it; throws EPosPrinter when not active or the port fails.
  void Imprimir(int copias = 1);
  // Where the bytes go; the printer channel of Porta by default. Tests capture them.
  std::function<void(const QByteArray&)> Enviar;

 private:
  bool ativo_ = false;
};

// Text helpers of the receipt lines.
namespace pos {
// The pieces between "|" spread over the width, the last one pushed to the right.
QString Justificar(const QString& texto, int largura);
QString PadRight(const QString& texto, int largura);
QString PadLeft(const QString& texto, int largura);
// Lines of at most `largura` characters, broken at blanks where possible.
QStringList Quebrar(const QString& texto, int largura);
}  // namespace pos

}  // namespace vd::nfe

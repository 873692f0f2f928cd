// The weight of a weighable product read from the workstation's scale into the quantity field.
#include <QDir>
#include <QFile>

#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "riziza/entradaitens_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

// Shows a box with a single OK button under the counter sale title. Input is released first so the
// operator can close it.
void caixa(const QString& texto, vd::MsgDlgType tipo = vd::MsgDlgType::Error) {
  vd::inputGate().unblock();
  vd::MessageDialog d(texto, tipo, {vd::MsgDlgBtn::OK});
  d.setWindowTitle(::funcoes::kTituloVendaBalcao);
  vd::dialogHost().exec(d);
}

}  // namespace

// Chooses the reading by scale model. FILIZOLA, TOLEDO and URANO deliver grams at once, and the
// quantity is set to grams divided by 1000; BALMAK answers later through PacoteDados1Packet. A
// model without a branch leaves the quantity alone.
void TFVendaRiziza::LePesoBalanca() {
  auto& balanca = *devices.balanca;
  // A failed reading: the message, and the operator scans or types the product again.
  auto voltaProduto = [this](const QString& texto) {
    caixa(texto);
    TrataCabecalho(QStringLiteral("PRODUTO"));
    VPedvi_Produto->clear();
    VPedvi_Produto->setFocus();
    VPedvi_Produto->selectAll();
    // Must not return: code after a voltaProduto call dereferences the parsed weight or indexes
    // the text without testing again.
    vd::abortSilently();
  };
  const QString modelo = estacao().ModeloBalanca;
  if (modelo == u"FILIZOLA") {
    vd::inputGate().unblock();
    const int status = static_cast<int>(balanca.ObtemInformacao(0, 0));
    static const std::pair<int, const char*> falhas[] = {{0, "Falha comunicando-se com a balança."},
                                                         {1, "Peso Oscilando."},
                                                         {3, "Sobrecarga de Peso ou Alivio de Plataforma."},
                                                         {4, "A biblioteca da balança não pôde ser executada."}};
    // Codes missing from the table, such as 2, count as readable. A failure here keeps the typed
    // product, unlike voltaProduto, which clears it.
    for (const auto& [codigo, texto] : falhas)
      if (status == codigo) {
        caixa(QString::fromUtf8(texto));
        VPedvi_Produto->setFocus();
        vd::abortSilently();
      }
    // The scale tells how many decimals it uses. The reading is rounded to them by formatting and
    // parsing back, and a text that does not parse counts as 0. With 0 decimals, 1250 becomes
    // 1.25.
    const int casas = static_cast<int>(balanca.ObtemInformacao(0, 8));
    const QString mascara = QStringLiteral("0.") + QString(std::max(0, casas), u'0');
    const double gramas = vd::strToFloat(vd::formatFloat(mascara, balanca.ObtemInformacao(0, 1))).value_or(0);
    defineCampo(VPedvi_Qtde, gramas / 1000);
  } else if (modelo == u"TOLEDO") {
    // The setting counts from zero: "0" opens port 1.
    const int porta = ws.SerialToledo.toInt() + 1;
    if (balanca.AbrePorta(porta, ws.BaudRateToledo.toInt(), ws.DataBitsToledo.toInt(), ws.ParidadeToledo.toInt()) ==
        0) {
      caixa(QStringLiteral("Erro ao abrir porta da Balança Toledo"));
      TrataCabecalho(QStringLiteral("PRODUTO"));
      VPedvi_Produto->setFocus();
      vd::abortSilently();
    }
    const QString pasta = vd::mapWindowsPath(ws.DirPesoToledo);
    QByteArray buffer;
    // The call's result only tells whether it worked; the weight itself is taken from PESO.TXT in
    // this folder.
    if (balanca.PegaPeso(ws.DisponibilizacaoToledo.toInt(), buffer, pasta) == 0)
      voltaProduto(QStringLiteral("Falha na comunicação com a Balança"));
    const QString ok = QDir(pasta).filePath(QStringLiteral("OK.TXT"));
    QFile peso(QDir(pasta).filePath(QStringLiteral("PESO.TXT")));
    // If either file is missing the method ends without a message and the quantity keeps its
    // value.
    if (!QFile::exists(ok) || !peso.exists()) return;
    // "OK.TXT" goes however the reading ends.
    struct RemoveOk {
      QString arquivo;
      // A leftover OK.TXT would let the next reading accept an old PESO.TXT.
      ~RemoveOk() { QFile::remove(arquivo); }
    } remove{ok};
    QString linha;
    if (peso.open(QIODevice::ReadOnly)) linha = QString::fromLatin1(peso.readLine()).trimmed();
    static const std::pair<const char*, const char*> estados[] = {
        {"IIIII", "Peso Instável, verifique a balança!"},
        {"NNNNN", "Peso Negativo e Estável, verifique a balança!"},
        {"SSSSS", "Sobrecarga de peso, verifique a balança!"}};
    // These markers are compared before the number is parsed, otherwise they would end in the
    // general communication message. A line such as "01250" passes and gives 1.25.
    for (const auto& [estado, texto] : estados)
      if (linha == QLatin1String(estado)) voltaProduto(QString::fromUtf8(texto));
    const auto gramas = vd::strToFloat(linha);
    if (!gramas) voltaProduto(QStringLiteral("Falha na comunicação com a Balança"));
    defineCampo(VPedvi_Qtde, *gramas / 1000);
  } else if (modelo == u"URANO") {
    const QString r = balanca.LePeso();
    QString t = r;
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    // Catches an empty, blank or all-asterisk answer, which also guarantees that r has a first
    // character for the next test.
    if (t.isEmpty() || t.count(u'*') == t.size())
      voltaProduto(QStringLiteral("Não foi possível obter o peso! Verifique a balança."));
    if (r.at(0) == u' ') voltaProduto(QStringLiteral("Peso Instável, verifique a balança!"));
    if (r.size() > 6 && r.at(6) == u'-') voltaProduto(QStringLiteral("Peso Negativo, verifique a balança!"));
    // The weight occupies six characters from index 7. The first point, comma and blank are
    // removed, so " 1.250" becomes "1250" and then 1.25.
    QString w = r.mid(7, 6);
    for (QChar c : {QChar(u'.'), QChar(u','), QChar(u' ')}) {
      const int i = w.indexOf(c);
      if (i >= 0) w.remove(i, 1);
    }
    // A k after the weight field means the number is not in grams, so it is shown and the quantity
    // is left unchanged.
    if (r.size() > 13 && (r.at(13) == u'k' || r.at(13) == u'K')) {
      caixa(QStringLiteral("Peso em K") + w, vd::MsgDlgType::Information);
      return;
    }
    const auto gramas = vd::strToFloat(w);
    if (!gramas) voltaProduto(QStringLiteral("Não foi possível obter o peso! Verifique a balança."));
    defineCampo(VPedvi_Qtde, *gramas / 1000);
  } else if (modelo == u"BALMAK") {
    // The request goes out and the entry goes on with 0: the packet brings the weight later.
    item.TentativasPeso = 0;
    defineCampo(VPedvi_Qtde, 0);
    // Enabled before the request goes out, and disabled again if the request fails.
    devices.balmak->setEnabled(true);
    if (!pedePesoBalmak()) {
      devices.balmak->setEnabled(false);
      caixa(QStringLiteral("Falha na comunicação com a Balança, verifique se a porta COM está configurada!"));
      vd::abortSilently();
    }
  }
}

// Opens the port named by the fourth character of the setting, frames packets between STX and ETX,
// and sends ENQ to ask for a weight. False means that opening or sending failed.
bool TFVendaRiziza::pedePesoBalmak() {
  auto& porta = *devices.balmak;
  if (!porta.open(QStringLiteral("COM") + estacao().PortaBalanca.mid(3, 1))) return false;
  porta.setStartString(QByteArray(1, '\x02'));
  porta.setEndString(QByteArray(1, '\x03'));
  return porta.send(QByteArray(1, '\x05'));
}

// Receives the answer to pedePesoBalmak. Kilos are characters 2 and 3, grams 4 to 6, counting from
// 0: "0001250" gives 1 + 250 / 1000 = 1.25. A good packet disables the port; a bad one leads to
// another request.
void TFVendaRiziza::PacoteDados1Packet(const QByteArray& dados) {
  auto& porta = *devices.balmak;
  const QString texto = QString::fromLatin1(dados);
  const auto quilos = vd::strToInt(texto.mid(2, 2));
  const auto gramas = vd::strToInt(texto.mid(4, 3));
  if (texto.size() >= 7 && quilos && gramas && *quilos >= 0 && *gramas >= 0) {
    defineCampo(VPedvi_Qtde, *quilos + *gramas / 1000.0);
    porta.setEnabled(false);
    pnlAguarde->setVisible(false);
    return;
  }
  pnlAguarde->setText(QStringLiteral("Capturando Peso, Aguarde..."));
  pnlAguarde->setVisible(true);
  // After 50 bad packets the operator decides. Yes resets the count for another 50; No sets the
  // quantity to 0, disables the port and aborts before a new request is sent.
  if (++item.TentativasPeso >= 50) {
    vd::inputGate().unblock();
    vd::MessageDialog d(QStringLiteral("Falha ao Capturar Peso, deseja continuar tentando?"),
                        vd::MsgDlgType::Confirmation, {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No});
    d.setWindowTitle(::funcoes::kTituloVendaBalcao);
    if (vd::dialogHost().exec(d) != vd::mrYes) {
      defineCampo(VPedvi_Qtde, 0);
      porta.setEnabled(false);
      pnlAguarde->setVisible(false);
      VPedvi_Produto->setFocus();
      vd::abortSilently();
    }
    item.TentativasPeso = 0;
  }
  pedePesoBalmak();
}

}  // namespace riziza

/*
 * Prints a customer's cheque from a small form and, on the "ORBE" printer, records it in
 * CONTCHEQUE. The helpers at the top turn "CHEQUE.TXT" into bank codes and print positions; the
 * constructor keeps the codes, while the print handler reads the positions afresh for the bank
 * typed. RegistraImpressaoCheque builds the dialog and calls FormShow before showing it.
 * btnImprimirClick checks the data and branches on the printer model: one path drives the DLLG2
 * library over a channel kept in the sale screen's device state, the other hands its print to
 * GravaCheque as a callback.
 */
#include "riziza/cheque.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "riziza/caixa_cheques.h"
#include "riziza/ecf_p.h"
#include "riziza/orbefuncoes.h"
#include "riziza/tef.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"

namespace riziza {

namespace arquivocheque {

// Each string serves twice: as the key looked for in "CHEQUE.TXT" and as the parameter name given
// to the DLLG2 library. Changing a spelling here therefore affects both the file's format and the
// library call.
const char* const kChaves[13] = {"ColunaNumerico", "LinhaNumerico",    "ColunaExtenso1", "LinhaExtenso1",
                                 "ColunaExtenso2", "LinhaExtenso2",    "ColunaFavorecido", "LinhaFavorecido",
                                 "ColunaCidade",   "LinhaCidade",      "ColunaDia",        "ColunaMes",
                                 "ColunaAno"};

namespace {

// A file that cannot be opened gives the same empty list as an empty path, so callers see no banks
// and no places rather than an error. The text is decoded as Latin-1, one character per byte.
QStringList linhas(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList r;
  for (QByteArray l : f.readAll().split('\n')) {
    // Without this a file with Windows line ends would give "15\r" instead of "15" as a
    // coordinate, since Coordenadas keeps the rest of the line as written.
    if (l.endsWith('\r')) l.chop(1);
    r << QString::fromLatin1(l);
  }
  return r;
}

bool cabecalho(const QString& linha) {
  return linha.startsWith(u'[');
}

}  // namespace

// The isFile check turns a missing file, or a folder of that name, into an empty string, which
// btnImprimirClick tests before it prints.
QString Caminho() {
  const QString c = arquivoSemCaixa(vd::programFolder(), QStringLiteral("CHEQUE.TXT"));
  return QFileInfo(c).isFile() ? c : QString();
}

QStringList Bancos(const QString& arquivo) {
  QStringList r;
  // Takes the three characters after the bracket: "[001] xyz" gives "001". The text typed in
  // edtBanco must equal this exactly, so "1" does not match "001".
  for (const QString& l : linhas(arquivo))
    if (cabecalho(l)) r << l.mid(1, 3);
  return r;
}

// Walks the file once with a flag for being inside the wanted section. For bank "001", the lines
// "[001]", "ColunaDia=40", "[237]" give one entry, ColunaDia with "40", and the walk stops at
// "[237]".
std::map<QString, QString> Coordenadas(const QString& arquivo, const QString& banco) {
  std::map<QString, QString> r;
  bool dentro = false;
  for (const QString& l : linhas(arquivo)) {
    if (cabecalho(l)) {
      if (l.mid(1, 3) == banco)
        dentro = true;
      else if (dentro)
        break;
      // Header lines end here, so they are not compared with the keys below.
      continue;
    }
    if (!dentro) continue;
    for (const char* chave : kChaves) {
      // The equals sign is part of the prefix, so the whole key must match and no space may stand
      // before it: "ColunaDia =40" is passed over.
      const QString prefixo = QString::fromLatin1(chave) + u'=';
      if (l.startsWith(prefixo)) r[QString::fromLatin1(chave)] = l.mid(prefixo.size());
    }
  }
  return r;
}

}  // namespace arquivocheque

namespace {

const QString kTitulo = QStringLiteral("Venda Balcão");
const QString kTituloErro = QStringLiteral("VENDRINO - Venda Balcão (ERRO) ");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Type codes for the last argument of DLLG2_AdicionaParam. The values themselves are handed over
// as text whatever their type, so each call has to pair its value with the right code.
constexpr int kTexto = 7, kDecimal = 6, kData = 2, kNumero = 4, kInteiro = 0;

// The limit applies to text set by the program as well as to typing: QLineEdit cuts a longer
// string, so what FormShow writes from the magnetic line also stays within it.
QLineEdit* campo(QWidget* dono, const char* nome, int limite) {
  auto* e = new QLineEdit(dono);
  e->setObjectName(QString::fromLatin1(nome));
  e->setMaxLength(limite);
  return e;
}

void erroDriver(const QString& texto) {
  vd::messageBox(texto, kTituloErro, vd::BoxIcon::Error);
}

}  // namespace

// Builds the form and gives it its starting values. The bank list is read here once, so a bank
// added to "CHEQUE.TXT" while the dialog is open is accepted after it is opened again.
TFCheque::TFCheque(TFVendaRiziza& venda) : vd::SuiteDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FCheque"));
  setWindowTitle(titulo());
  auto* grade = new QGridLayout(this);
  edtCpfCnpj = campo(this, "edtCpfCnpj", 14);
  edtComp = campo(this, "edtComp", 3);
  edtBanco = campo(this, "edtBanco", 3);
  edtAgencia = campo(this, "edtAgencia", 4);
  edtConta = campo(this, "edtConta", 8);
  edtDV = campo(this, "edtDV", 1);
  edtNCheque = campo(this, "edtNCheque", 6);
  edtC3 = campo(this, "edtC3", 1);
  mskData = new vd::MaskEdit(this);
  mskData->setObjectName(QStringLiteral("mskData"));
  mskData->setEditMask(QStringLiteral("99/99/9999;1;_"));
  edtValor = campo(this, "edtValor", 13);
  // Ten whole digits and two decimals after a comma.
  edtValor->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}(,[0-9]{0,2})?")), edtValor));
  const std::pair<const char*, QWidget*> campos[] = {
      {"CPF/CNPJ", edtCpfCnpj}, {"Comp", edtComp},         {"Banco", edtBanco}, {"Agência", edtAgencia},
      {"Conta", edtConta},      {"DV", edtDV},             {"Nº Cheque", edtNCheque}, {"C3", edtC3},
      {"Data", mskData},        {"Valor", edtValor},
  };
  int coluna = 0;
  // Eight fields to a band, each band taking a row of labels and a row of inputs. Index 8, the
  // date, gets its label at row 2, column 0 and its input at row 3; the buttons below use row 4,
  // so a third band would collide with them.
  for (const auto& [rotulo, w] : campos) {
    grade->addWidget(new QLabel(QString::fromUtf8(rotulo), this), (coluna / 8) * 2, coluna % 8);
    grade->addWidget(w, (coluna / 8) * 2 + 1, coluna % 8);
    ++coluna;
  }
  btnImprimir = new QPushButton(QStringLiteral("Imprimir Cheque"), this);
  btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
  btnSair = new QPushButton(QStringLiteral("Sair"), this);
  btnSair->setObjectName(QStringLiteral("btnSair"));
  // Keeps the Enter key in a field from pressing a button, which QDialog would otherwise do with
  // an auto-default one.
  for (QPushButton* b : {btnImprimir, btnSair}) b->setAutoDefault(false);
  grade->addWidget(btnImprimir, 4, 0, 1, 4);
  grade->addWidget(btnSair, 4, 4, 1, 4);
  vd::connectGuarded(btnImprimir, &QPushButton::clicked, this, [this](bool) { btnImprimirClick(); });
  connect(btnSair, &QPushButton::clicked, this, [this] { reject(); });
  // The hook gets the key by reference and passes it on while the amount has the focus; in the
  // other fields it leaves the key as it is.
  LigaTeclasDialogo(*this, venda, {.proprias = [this](int& key, Qt::KeyboardModifiers) {
    if (edtValor->hasFocus()) TeclaValorMiniTeclado(venda_, edtValor, key);
  }});

  BancosCheque = arquivocheque::Bancos(arquivocheque::Caminho());
  // The query serves as a test that the session's company exists; its column is not used. With no
  // such row the date and amount start blank.
  if (venda.db().selectFirst(QStringLiteral("EMP_CODIGO"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                             {{QStringLiteral("E"), venda.sessao().Empresa}})) {
    mskData->setMaskedText(venda.panel(6));
    edtValor->setText(venda.VPedvv_Valor->text().trimmed());
  }
}

// This is an ordinary method, not a show event, so whoever opens the dialog has to call it. When
// the line cannot be interpreted, the fields keep what they had and the operator types them.
void TFCheque::FormShow() {
  if (venda_.estacao().ModeloImpressora.trimmed() == u"ORBE") {
    if (const auto c = leCmc7(venda_.devices.orbe->LeituraCMC7())) {
      // The account comes with its check digit after a dash: "12345-6" fills edtConta with "12345"
      // and edtDV with "6". Without a dash value(1) is an empty string, and edtDV is left blank.
      const QStringList conta = c->conta.split(u'-');
      edtBanco->setText(c->banco);
      edtAgencia->setText(c->agencia);
      edtConta->setText(conta.value(0));
      edtDV->setText(conta.value(1).left(1));
      edtNCheque->setText(c->cheque);
      edtComp->setText(c->compensacao);
    }
  }
  edtCpfCnpj->setFocus();
}

void TFCheque::recusa(const QString& texto, QWidget* campo) {
  vd::messageBox(texto, kTitulo, vd::BoxIcon::Error);
  campo->setFocus();
}

// Blank or unreadable text counts as zero, which the check for an amount above zero in
// btnImprimirClick then refuses.
double TFCheque::valor() const {
  return vd::strToFloat(edtValor->text().trimmed()).value_or(0);
}

// The checks run from the bank to the amount and stop at the first refusal, leaving the dialog
// open with the focus on the field at fault. Nothing reaches the printer or the register before
// they all pass.
void TFCheque::btnImprimirClick() {
  const QString modelo = venda_.estacao().ModeloImpressora.trimmed();
  // "ORBE" is exempt because its print call takes no coordinates; the other path needs the bank's
  // section in the file.
  if (modelo != u"ORBE" && !BancosCheque.contains(edtBanco->text()))
    return recusa(QStringLiteral("Banco não cadastrado!"), edtBanco);
  const QDate data = QDate::fromString(mskData->maskedText(), kFormatoData);
  // A half-filled mask fails here as well as an impossible day such as 31/02, since neither parses
  // as a date.
  if (!data.isValid()) return recusa(QStringLiteral("Data Inválida!"), mskData);
  if (valor() <= 0) return recusa(QStringLiteral("O valor do cheque deve ser maior que zero!"), edtValor);
  const auto empresa = venda_.db().selectFirst(QStringLiteral("EMP_DESCRICAO, EMP_CIDADE"),
                                               QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                               {{QStringLiteral("E"), venda_.sessao().Empresa}});
  const QString arquivo = arquivocheque::Caminho();
  if (arquivo.isEmpty()) {
    vd::messageBox(QStringLiteral("O arquivo CHEQUE.TXT não foi encontrado no diretório do executável!"), kTitulo,
                   vd::BoxIcon::Error);
    reject();
    return;
  }
  const auto coordenadas = arquivocheque::Coordenadas(arquivo, edtBanco->text());
  // A quote prints no cheque.
  if (!venda_.estacao().ImpressoraConectada) return;
  if (modelo == u"TERMOPRINTER") {
    if (imprimeTermoprinter(coordenadas)) accept();
    return;
  }
  // Any other model prints nothing, and the dialog stays open.
  if (modelo != u"ORBE") return;
  const QString favorecido = empresa ? empresa->value(QStringLiteral("EMP_DESCRICAO")).toString().trimmed() : QString();
  const QString cidade = empresa ? empresa->value(QStringLiteral("EMP_CIDADE")).toString().trimmed() : QString();
  // A cheque the operator did not insert is neither printed nor recorded: the dialog stays for another try.
  if (!UOrbeFuncoes::AguardaChequeECF(venda_)) return;
  // The row and the print go together: a cheque the register cannot keep is not printed, and a print the printer
  // refuses keeps no row.
  GravaCheque([&] {
    UOrbeFuncoes::ImprimeChequeECF(venda_, edtBanco->text(), favorecido, cidade, edtCpfCnpj->text(), valor(), data);
  });
  // Reached when GravaCheque returns normally; an exception from the insert or the print skips it,
  // so the dialog remains for another try.
  accept();
}

// Returns true when both the print and the ejection were carried out. On false the operator has
// already been shown the reason and any channel that was opened has been closed, so the caller
// only has to keep the dialog open.
bool TFCheque::imprimeTermoprinter(const std::map<QString, QString>& coordenadas) {
  vd::devices::DLLG2Library& lib = *venda_.devices.dllg2;
  // References into the sale screen's device state, so the channel and the last return code stay
  // visible there after this method ends.
  int& canal = venda_.dev.CanalDLLG2;
  int& retorno = venda_.dev.RetornoDLLG2;
  canal = lib.DLLG2_IniciaDriver(venda_.estacao().PortaImpressora);
  // No channel exists yet at this point, so this exit does not call encerra.
  if (canal < 0) {
    erroDriver(QStringLiteral("Erro ao iniciar porta de comunicação"));
    return false;
  }
  // The channel is closed on every way out, so the port is free for the next cheque.
  auto encerra = [&] {
    retorno = lib.DLLG2_EncerraDriver(canal);
    if (retorno < 0) erroDriver(QStringLiteral("Erro ao encerrar conexão com canal informado"));
  };
  // A command taken and carried out; a busy printer is asked again ten times, half a second apart.
  auto executa = [&](const QString& comando) {
    // The return code has three meanings here: negative for a bad channel, zero for a printer
    // still busy, positive for a command taken. A printer that stays busy gets eleven calls and
    // ten pauses, about five seconds, before the operator is told.
    retorno = lib.DLLG2_ExecutaComando(canal, comando);
    for (int i = 0; retorno == 0 && i < 10; ++i) {
      retorno = lib.DLLG2_ExecutaComando(canal, comando);
      if (retorno <= 0) vd::sleeper().sleepMs(500);
    }
    if (retorno < 0) {
      erroDriver(QStringLiteral("Identificador de Canal Inválido"));
      lib.DLLG2_LimpaParams(canal);
      encerra();
      return false;
    }
    if (retorno == 0) {
      erroDriver(QStringLiteral("Existe um comando em execução, impossível executar"));
      lib.DLLG2_LimpaParams(canal);
      encerra();
      return false;
    }
    // A command that was taken may still have failed, so the library's error code is read as well
    // before success is reported.
    if (const int erro = lib.DLLG2_ObtemCodErro(canal); erro != 0) {
      ecf::VerDataregisMFD(venda_, erro);
      encerra();
      return false;
    }
    return true;
  };
  const auto empresa = venda_.db().selectFirst(QStringLiteral("EMP_DESCRICAO, EMP_CIDADE"),
                                               QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                               {{QStringLiteral("E"), venda_.sessao().Empresa}});
  auto coluna = [&](const char* nome) { return empresa ? empresa->value(QString::fromLatin1(nome)).toString() : QString(); };
  // Parameters gather on the channel until cleared, so the list is emptied before the cheque's own
  // are added.
  lib.DLLG2_LimpaParams(canal);
  lib.DLLG2_AdicionaParam(canal, QStringLiteral("Valor"), vd::formatFloat(u"0.##", valor()), kDecimal);
  lib.DLLG2_AdicionaParam(canal, QStringLiteral("Cidade"), coluna("EMP_CIDADE"), kTexto);
  lib.DLLG2_AdicionaParam(canal, QStringLiteral("Data"), mskData->maskedText(), kData);
  // The shop is the payee.
  lib.DLLG2_AdicionaParam(canal, QStringLiteral("Favorecido"), coluna("EMP_DESCRICAO"), kTexto);
  for (const char* chave : arquivocheque::kChaves) {
    const auto it = coordenadas.find(QString::fromLatin1(chave));
    // A place the bank's section lacks is still sent, as an empty value, so the library receives
    // all thirteen names each time.
    lib.DLLG2_AdicionaParam(canal, QString::fromLatin1(chave), it == coordenadas.end() ? QString() : it->second,
                            kNumero);
  }
  lib.DLLG2_AdicionaParam(canal, QStringLiteral("TempoEspera"), QStringLiteral("120"), kInteiro);
  // executa has already closed the channel when it fails, so returning without encerra avoids
  // closing it twice.
  if (!executa(QStringLiteral("ImprimeCheque"))) return false;
  // The ejection takes none of the cheque's parameters, so they are cleared before it is sent.
  lib.DLLG2_LimpaParams(canal);
  if (!executa(QStringLiteral("ExpulsaDocumento"))) return false;
  encerra();
  return true;
}

// Insert first, print last, both in one transaction. An exception thrown by the callback leaves
// through the transaction, so the row is not kept. With no callback the row is simply recorded.
void TFCheque::GravaCheque(const std::function<void()>& imprime) {
  Database& db = venda_.db();
  const QString empresa = venda_.sessao().Empresa;
  const QDate entrada = QDate::fromString(venda_.panel(6).trimmed(), kFormatoData);
  const QDate data = QDate::fromString(mskData->maskedText(), kFormatoData);
  db.transaction([&] {
    // The highest number of the company, not the number of its last row in key order: two cheques never share one.
    const auto ultimo = db.selectFirst(QStringLiteral("MAX(CH_NUMERO) AS N"),
                                       QStringLiteral("FROM CONTCHEQUE WHERE CH_PEMPRESA = :E"),
                                       {{QStringLiteral("E"), empresa}});
    bool lido = false;
    // A stored maximum of "000041" gives 42 and is written as "000042". With no cheques yet the
    // maximum is null, its text does not parse, lido stays false and the number is "000000".
    const int n = ultimo ? ultimo->value(QStringLiteral("N")).toString().trimmed().toInt(&lido) : 0;
    const QString numero = QStringLiteral("%1").arg(lido ? n + 1 : 0, 6, 10, QLatin1Char('0'));
    // Compared as text, so both sides must be written as dd/MM/yyyy; this flag decides SAIDA and
    // DESTINO below.
    const bool noDia = mskData->maskedText() == venda_.panel(6).trimmed();
    const QString banco = edtBanco->text();
    QVariantMap valores{
        {QStringLiteral("EMPRESA"), empresa},
        {QStringLiteral("PEDIDO"), venda_.sale.NumeroPedido},
        {QStringLiteral("CLIENTE"), venda_.VPedv_Cliente->text().trimmed()},
        {QStringLiteral("DATA"), data},
        {QStringLiteral("NUMERO"), numero},
        {QStringLiteral("ENTRADA"), entrada.isValid() ? QVariant(entrada) : QVariant()},
        {QStringLiteral("BANCO"), banco},
        {QStringLiteral("CHEQUE"), edtNCheque->text()},
        {QStringLiteral("VALOR"), vd::Currency::fromDouble(valor()).rounded(2).toDouble()},
        // A cheque dated the sale's day leaves at once; a later one waits with no destination.
        {QStringLiteral("SAIDA"), noDia ? QVariant(entrada) : QVariant()},
        {QStringLiteral("DESTINO"), noDia ? QVariant(QString()) : QVariant()},
        {QStringLiteral("AGENCIA"), edtAgencia->text()},
        {QStringLiteral("COMP"), edtComp->text()},
        {QStringLiteral("CONTA"), edtConta->text()},
        {QStringLiteral("CNPJCPF"), edtCpfCnpj->text()},
    };
    // Some names fill several columns: DATA goes to the three due-date columns, BANCO to CH_BANCO
    // and CH_CODBANCO, DESTINO to the destination and its description. Changing one of these
    // values changes every column that shares it.
    db.exec(QStringLiteral(
                "INSERT INTO CONTCHEQUE (CH_PEMPRESA, CH_PNUMEROPED, CH_PCLIENTE, CH_PVENCDATA, CH_PDOCTO, CH_NUMERO, "
                "CH_ENTRADA, CH_ENDOSSANTE, CH_ASSINANTE, CH_BANCO, CH_NUMEROCHEQUE, CH_VENCIMENTO, CH_VALOR, "
                "CH_SAIDA, CH_DESTINO, CH_DESCDESTINO, CH_VENCDATA, CH_CMC7, CH_CODBANCO, CH_CODAGENCIA, "
                "CH_COMPENSACAO, CH_CODCONTACORRENTE, CH_EMPORIGEM, CH_FLAGPEXPORT, CH_CNPJCPF, CH_BORDERO, CH_FLAG, "
                "CH_FORNECEDOR, CH_REPRESENTANTE, CH_FILIAL, CH_NOTAFISCAL) VALUES (:EMPRESA, :PEDIDO, :CLIENTE, "
                ":DATA, '', :NUMERO, :ENTRADA, '', '', :BANCO, :CHEQUE, :DATA, :VALOR, :SAIDA, :DESTINO, :DESTINO, :DATA, '', "
                ":BANCO, :AGENCIA, :COMP, :CONTA, '', '', :CNPJCPF, '', '', '', '', '', '')"),
            valores);
    if (imprime) imprime();
  });
}

// The lambda keeps a reference to the sale screen and builds a new dialog at each opening, so
// fields of an earlier cheque do not carry over.
void RegistraImpressaoCheque(TFVendaRiziza& v) {
  v.telas.registra(QStringLiteral("TFCheque"), [&v] {
    TFCheque d(v);
    // A failed reading of the magnetic line reaches the key that opened the dialog.
    d.FormShow();
    vd::dialogHost().exec(d);
  });
}

}  // namespace riziza

/*
 * Reads the workstation's SAT settings from an INI file and hands them to the component.
 * LerParametros does the reading for both public paths: LerParametrosINI fills this object's own
 * parts, while ConfigurarSAT fills fresh local ones and copies them into TOrbeSAT. Each key's
 * default is the value already in the part, so what a missing key yields depends on what the
 * caller passed in.
 */
#include "nfe/document/sat/paramsat.h"

#include <QFileInfo>

#include "nfe/document/sat/orbesat.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"

namespace vd::nfe {

TSATTipoImpressora StrToTipoImpressora(const QString& s) {
  return s == u"1"_qs ? Fortes : EscPos;
}
TSATModeloImpressora StrToModeloImpressora(const QString& s) {
  return s == u"1"_qs ? Bematech : Epson;
}
TSATTipoImpressaoCFe StrToTipoImpressaoCFe(const QString& s) {
  return s == u"1"_qs ? cfResumido : cfCompleto;
}

namespace {
// Writes an enum value as the digit the file uses, so a current value can serve as the default
// text of a key.
QString codigo(int v) {
  return QString::number(v);
}
}  // namespace

TParamSAT::TParamSAT() : NomeArquivoINIParams(vd::programFolder() + u"/ParamSAT.ini"_qs) {}

void TParamSAT::LerParametrosINI() {
  LerParametros(SAT, EmitenteSAT, ConfImpressao, SwHSat);
}

// The parameters hide the members of the same names: the body writes to the caller's parts, and
// the one member it reads is NomeArquivoINIParams.
void TParamSAT::LerParametros(TSAT& SAT, TEmitenteSAT& EmitenteSAT, TImpressaoSAT& ConfImpressao,
                              TSwHSAT& SwHSat) const {
  QFileInfo fi(NomeArquivoINIParams);
  // The extension is forced to ".ini": "loja.sat.txt" is read as "loja.sat.ini", since
  // completeBaseName drops just the last suffix.
  const vd::IniFile ini(fi.path() + u'/' + fi.completeBaseName() + u".ini"_qs);
  const QString s = u"SAT"_qs;
  SAT.Modelo = ini.readInteger(s, u"Modelo"_qs, SAT.Modelo);
  // Not a key of the file: each reading empties it, whatever the part held.
  SAT.ArqLog.clear();
  SAT.PathDLL = ini.readString(s, u"PathDLL"_qs, SAT.PathDLL);
  SAT.CodigoAtivacao = ini.readString(s, u"CodigoAtivacao"_qs, SAT.CodigoAtivacao);
  SAT.CodigoUF = ini.readString(s, u"CodigoUF"_qs, SAT.CodigoUF);
  SAT.NumeroCaixa = ini.readInteger(s, u"NumeroCaixa"_qs, SAT.NumeroCaixa);
  SAT.Ambiente = ini.readInteger(s, u"Ambiente"_qs, SAT.Ambiente);
  SAT.PaginaDeCodigo = ini.readInteger(s, u"PaginaDeCodigo"_qs, SAT.PaginaDeCodigo);
  SAT.Porta = ini.readString(s, u"PortaSAT"_qs, SAT.Porta);
  SAT.UTF8 = ini.readInteger(s, u"UTF8"_qs, SAT.UTF8 ? 1 : 0) != 0;

  const QString e = u"Emit"_qs;
  EmitenteSAT.CNPJ = ini.readString(e, u"CNPJ"_qs, EmitenteSAT.CNPJ);
  EmitenteSAT.IE = ini.readString(e, u"IE"_qs, EmitenteSAT.IE);
  EmitenteSAT.IM = ini.readString(e, u"IM"_qs, EmitenteSAT.IM);
  EmitenteSAT.RegTributario = ini.readInteger(e, u"RegTributario"_qs, EmitenteSAT.RegTributario);
  EmitenteSAT.RegTribISSQN = ini.readInteger(e, u"RegTribISSQN"_qs, EmitenteSAT.RegTribISSQN);
  EmitenteSAT.IndRatISSQN = ini.readInteger(e, u"IndRatISSQN"_qs, EmitenteSAT.IndRatISSQN);

  SwHSat.CNPJ = ini.readString(u"SwH"_qs, u"CNPJ"_qs, SwHSat.CNPJ);
  SwHSat.Assinatura = ini.readString(u"SwH"_qs, u"Assinatura"_qs, SwHSat.Assinatura);

  // Each printing key falls back on its own current value: taking the neighbouring key's text as the
  // default turned a file with only TipoImpressao=1 into a Bematech printer and summary receipts.
  const QString c = u"ConfImp"_qs;
  ConfImpressao.TipoImpressao =
      StrToTipoImpressora(ini.readString(c, u"TipoImpressao"_qs, codigo(ConfImpressao.TipoImpressao)));
  // The converter knows just "0" and "1", so passing the current value through it would turn
  // Daruma (2) into Epson. With the key absent, the value is therefore kept without conversion.
  ConfImpressao.ModeloImpressora = ini.valueExists(c, u"ModeloImp"_qs)
                                       ? StrToModeloImpressora(ini.readString(c, u"ModeloImp"_qs))
                                       : ConfImpressao.ModeloImpressora;
  ConfImpressao.TipoImpressaoCFe =
      StrToTipoImpressaoCFe(ini.readString(c, u"TipoImpressaoCFe"_qs, codigo(ConfImpressao.TipoImpressaoCFe)));
  ConfImpressao.PortaEscPos = ini.readString(c, u"PortaEscPos"_qs, ConfImpressao.PortaEscPos);
  ConfImpressao.PrintNameA4 = ini.readString(c, u"PrintNameA4"_qs, ConfImpressao.PrintNameA4);
  ConfImpressao.Preview = ini.readInteger(c, u"Preview"_qs, ConfImpressao.Preview ? 1 : 0) != 0;
  ConfImpressao.Gaveta = ini.readInteger(c, u"Gaveta"_qs, ConfImpressao.Gaveta ? 1 : 0) != 0;
  TOrbeSATExtratoMargem& m = ConfImpressao.Margem;
  m.Topo = ini.readInteger(c, u"MargemTopo"_qs, m.Topo);
  m.Esquerda = ini.readInteger(c, u"MargemEsquerda"_qs, m.Esquerda);
  m.Fundo = ini.readInteger(c, u"MargemFundo"_qs, m.Fundo);
  m.Direita = ini.readInteger(c, u"MargemDireita"_qs, m.Direita);
}

void TParamSAT::ConfigurarSAT(TOrbeSAT& sat) const {
  TEmitenteSAT emitente;
  TSwHSAT swh;
  TSAT dispositivo;
  TImpressaoSAT impressao;
  // A new object names the default file, so a NomeArquivoINIParams changed on this one has no
  // effect here.
  const TParamSAT arquivo;
  try {
    arquivo.LerParametros(dispositivo, emitente, impressao, swh);
    sat.SetModelo(static_cast<TOrbeSATModelo>(dispositivo.Modelo));
    sat.ArqLOG.clear();
    TOrbeSATConfig& c = sat.Config;
    c.ide_numeroCaixa = dispositivo.NumeroCaixa;
    c.ide_tpAmb = static_cast<TdfeTipoAmbiente>(dispositivo.Ambiente);
    c.ide_CNPJ = swh.CNPJ;
    c.emit_CNPJ = emitente.CNPJ;
    c.emit_IE = emitente.IE;
    c.emit_IM = emitente.IM;
    c.emit_cRegTrib = static_cast<TdfeRegTrib>(emitente.RegTributario);
    c.emit_cRegTribISSQN = static_cast<TdfeRegTribISSQN>(emitente.RegTribISSQN);
    c.emit_indRatISSQN = static_cast<TdfeindRatISSQN>(emitente.IndRatISSQN);
    c.PaginaDeCodigo = quint16(dispositivo.PaginaDeCodigo);
    // Must follow the code page, which it may override: 1252 with UTF8=1 becomes 65001, 65001 with
    // UTF8=0 becomes 0, and 1252 with UTF8=0 stays.
    c.SetEhUTF8(dispositivo.UTF8);
    // The library path as the settings write it (a Windows folder is found under the installation's drives).
    const QString pasta = dispositivo.PathDLL.trimmed();
    // A trailing separator marks a folder rather than a library file; it is noted from the text as
    // written and put back as "/" after the mapping.
    const bool ePasta = pasta.endsWith(u'\\') || pasta.endsWith(u'/');
    sat.SetNomeDLL(pasta.isEmpty() ? pasta : vd::mapWindowsPath(pasta) + (ePasta ? u"/"_qs : QString()));
  } catch (const std::exception& e) {
    // The original type is dropped here, so a caller has to catch std::runtime_error and not
    // EOrbeSATErro.
    throw std::runtime_error(e.what());
  }
}

}  // namespace vd::nfe

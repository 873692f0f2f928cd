#pragma once
// Plain routines shared by the writers, readers and services of the fiscal documents: states and
// their IBGE codes, the access key, code validations, XML text cleaning, dates with the configured
// time zone, and the unpacking of compressed documents.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <stdexcept>

#include "platform/core/currency.h"
#include "platform/core/datetime.h"

namespace vd::nfe {

// Text that cannot be converted to the number, date or time it should hold.
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const QString& msg) : std::runtime_error(msg.toStdString()) {}
  QString mensagem() const { return QString::fromStdString(what()); }
};

// A document text that the reader cannot take (no Id, no version).
class ELeituraDocumento : public std::runtime_error {
 public:
  explicit ELeituraDocumento(const QString& msg) : std::runtime_error(msg.toStdString()) {}
  QString mensagem() const { return QString::fromStdString(what()); }
};

// ---- states -----------------------------------------------------------------------------------------
QString CodigoUFParaSigla(int codigo);
int SiglaUFParaCodigo(const QString& uf);
bool ValidarCodigoUF(int codigo);
bool ValidarUF(const QString& uf);

// ---- access key -------------------------------------------------------------------------------------
// cNF 0 draws a random code from the system's secure source, -1 derives it from nNF, -2 uses 0.
bool MontarChaveNFe(QString& chave, int cUF, int cNF, const QString& cnpj, const QDate& emissao, int tpEmis, int nNF,
                    int serie, int modelo);
bool MontarChaveCTe(QString& chave, int cUF, int codigo, const QString& cnpj, const QDate& emissao, int numero,
                    int serie, int modelo);
bool CalcularDigitoChave(int& digito, const QString& chave);
bool ValidarChaveAcesso(const QString& chave);
int ExtrairCodigoNumericoChave(const QString& chave, double versao);
int ExtrairDigitoChave(const QString& chave);
int DerivarCodigoNumerico(int numero);
// Modulo-11 check digit over the digits, weights 2..9 (or up to pesoMax) from the right; 0 when the
// remainder is below 2.
int Modulo11(const QString& digitos, int pesoMin = 2, int pesoMax = 9);

// ---- validations ------------------------------------------------------------------------------------
bool ValidarAnoMes(const QString& aamm);
int ValidarCodigoPais(int codigo);
bool ValidarCodigoMunicipio(int codigo);
bool ValidarItemListaServico(int codigo);
bool ValidarModeloNFReferenciada(int modelo);
bool ValidarCNPJ(const QString& cnpj);
bool ValidarCPF(const QString& cpf);
bool ValidarIE(const QString& ie, const QString& uf);
bool ValidarInscricaoSuframa(const QString& isuf);
bool EhNumerico(const QString& s);

// Foreign-trade numbers checked by the writer (kept here so the writer needs no signing code).
bool ValidaNumeroDI(const QString& s);
bool ValidaNumeroRE(const QString& s);
bool ValidaNumeroDrawback(const QString& s);
bool ValidaRECOPI(const QString& s);
bool ValidaNVE(const QString& s);

// ---- text -------------------------------------------------------------------------------------------
QString PrepararTextoXML(bool retirarEspacos, const QString& texto, bool retirarAcentos, bool quebraLinha);
QString DecodificarEntidadesXML(const QString& texto);
// An attribute value escaped like element text, accents removed as asked, blanks kept as they are.
QString EscaparAtributoXML(const QString& texto, bool retirarAcentos);
QString SomenteDigitos(const QString& s);
QString IntToStrZero(qint64 numero, int n);
QString AjustarNumeroEndereco(bool ajustar, const QString& nro);
bool TextoEmLista(const QString& tag, const QString& lista);
QString ExtrairEntre(const QString& texto, const QString& inicio, const QString& fim);
qint64 HexParaInteiro(const QString& hex);
QString HexParaTexto(const QString& hex);

// ---- numbers ----------------------------------------------------------------------------------------
// Fixed decimals, '.' separator, halves away from zero on the 15-digit decimal text of the value.
QString FormatarDecimal(double valor, int casas);
QString FormatarDecimal(Currency valor, int casas);
// Reads "1234.56" or "1234,56"; nullopt when not a number.
std::optional<Currency> LerCurrency(const QString& s);
std::optional<double> LerDouble(const QString& s);

// ---- dates and time zone ----------------------------------------------------------------------------
// The zone whose offset the documents carry; the system zone unless set (tests fix it).
void setFusoHorario(const QTimeZone& zona);
QTimeZone fusoHorario();
// Offset of the zone now (from the injected clock), as "-03:00".
QString GetUTC();
// Offset of the zone at the given local date and time.
QString GetUTC(const QDateTime& local);
// yyyy-mm-ddThh:nn:ss without offset.
QString DateTimeTodh(TDateTime dt);
// yyyy-mm-ddThh:nn:ss followed by the zone's offset at that moment.
QString DateTimeTodhUTC(TDateTime dt);
// The same with a given offset ("-04:00"), or the zone's when it is empty.
QString DateTimeTodhFuso(TDateTime dt, const QString& fuso);
// The offset that ends a date-time text ("2026-12-16T10:00:00-04:00" gives "-04:00", a "Z" gives
// "+00:00"); empty when there is none.
QString FusoDeDataHora(const QString& texto);

// Other names the callers of the document layer use for the same routines.
inline QString DataHoraParaXML(TDateTime dt) {
  return DateTimeTodh(dt);
}
inline QString FusoHorarioLocal() {
  return GetUTC();
}
inline QString ZerosEsquerda(qint64 numero, int n) {
  return IntToStrZero(numero, n);
}
inline QString CUFToUF(int codigo) {
  return CodigoUFParaSigla(codigo);
}
inline bool ValidarModeloNF(int modelo) {
  return ValidarModeloNFReferenciada(modelo);
}
template <class T>
T IIf(bool condicao, const T& seVerdade, const T& seFalso) {
  return condicao ? seVerdade : seFalso;
}

// ---- compressed documents ---------------------------------------------------------------------------
// Base64 of one gzip member, inflated; throws EConvertError on bad Base64, a damaged member or an
// inflated size above the cap.
constexpr qint64 kTamanhoMaximoDescompactado = 64ll * 1024 * 1024;
// One distributed document: far above any real one (a batch of 50 is refused over 500 KB).
constexpr qint64 kTamanhoMaximoDocumentoDistribuido = 10ll * 1024 * 1024;
QByteArray DescompactarBase64Gzip(const QString& base64, qint64 limite = kTamanhoMaximoDescompactado);
// The reverse, for tests and for callers that store documents compressed.
QString CompactarGzipBase64(const QByteArray& dados);

}  // namespace vd::nfe

/*
 * Turns the XML text of a report template into a Template that the rest of the report layer can
 * prepare and print. A single streaming reader is shared by the parsing methods: each is entered
 * with the reader on its element's start tag and reads on to the matching end tag, so a method
 * that stops short or goes too far upsets its caller's loop. Faults leave as ReportError carrying
 * the template's name and the line. After the bands are read, a second pass numbers the aggregates
 * and notes whether the total page count is needed. The lookup functions at the end hand out
 * pointers into a finished Template or search folders for a template file.
 */
#include "platform/report/templatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace vd::report {

namespace {

// Good for one run: the reader only moves forward, so a second call would find the input already
// consumed.
class Loader {
 public:
  Loader(const QByteArray& xml, const QString& name, const QString& baseDir)
      : r_(xml), name_(name), baseDir_(baseDir) {}

  // Checks the root element and format version before reading anything else, so a file in a newer
  // format gets the message about versions and not a complaint about some element this reader
  // doesn't know.
  Template run() {
    Template t;
    t.name = name_;
    if (!r_.readNextStartElement()) damaged(u"arquivo vazio ou sem XML"_qs);
    if (r_.name() != u"report"_qs) damaged(QStringLiteral("formato não reconhecido (elemento <%1>)").arg(r_.name()));
    const QString format = r_.attributes().value(u"format"_qs).toString();
    bool ok = false;
    const int version = format.toInt(&ok);
    if (!ok) damaged(u"falta a versão do formato"_qs);
    if (version > Template::kFormatVersion || version < 1)
      throw ReportError(QStringLiteral("Modelo de relatório %1 na versão %2 do formato, que este programa não lê "
                                       "(lê até a versão %3).")
                            .arg(name_)
                            .arg(version)
                            .arg(Template::kFormatVersion));
    // The loop ends both at </report> and on an XML error, because readNextStartElement returns
    // false for either. The nested loops below behave the same way, so their errors also fall
    // through to the hasError check after this loop.
    while (r_.readNextStartElement()) {
      if (r_.name() == u"page"_qs)
        readPage(t.page);
      else if (r_.name() == u"variables"_qs) {
        while (r_.readNextStartElement()) {
          if (r_.name() != u"variable"_qs) unexpected();
          // The list keeps declared names only; values come later from the report context. The
          // attribute has to be read before skipCurrentElement moves the reader off the start tag.
          t.variables << required(u"name"_qs);
          r_.skipCurrentElement();
        }
      } else if (r_.name() == u"band"_qs)
        t.bands.push_back(readBand());
      else
        unexpected();
    }
    // Without this check a file cut off in the middle would pass as a shorter but complete
    // template.
    if (r_.hasError()) damaged(r_.errorString());
    // Slots are numbered across the whole template and not per band, so no two aggregates numbered
    // here share one. With SUM and COUNT in a group footer and SUM in the summary, the footer gets
    // 0 and 1, the summary 2, and aggregateCount becomes 3.
    int nextSlot = 0;
    for (Band& b : t.bands) {
      auto scan = [&](Expr& e) {
        visit(e, [&](Expr& n) {
          if (n.kind == Expr::Kind::Aggregate) n.slot = nextSlot++;
          // The name must match in exact case; the flag tells later code that some text depends on
          // the final number of pages.
          if (n.kind == Expr::Kind::Variable && n.name == u"TotalPages"_qs) t.usesTotalPages = true;
        });
      };
      if (b.condition) scan(*b.condition);
      if (b.visible) scan(*b.visible);
      for (ReportObject& o : b.objects)
        for (auto& p : o.content.parts)
          if (p.expr) scan(*p.expr);
    }
    t.aggregateCount = nextSlot;
    return t;
  }

 private:
  // Being noreturn, it lets callers such as flag() and readObject() end a branch here without
  // returning a value. The line is where the reader stands now, so call it before reading further.
  [[noreturn]] void damaged(const QString& why) {
    throw ReportError(
        QStringLiteral("Modelo de relatório danificado: %1 (linha %2: %3)").arg(name_).arg(r_.lineNumber()).arg(why));
  }
  [[noreturn]] void unexpected() { damaged(QStringLiteral("elemento <%1> inesperado").arg(r_.name())); }

  // Only the attribute's presence is checked: name="" is accepted and gives an empty text.
  QString required(const QString& attr) {
    if (!r_.attributes().hasAttribute(attr))
      damaged(QStringLiteral("falta o atributo %1 de <%2>").arg(attr, r_.name()));
    return r_.attributes().value(attr).toString();
  }

  // An absent attribute gives def, but one that is present must parse: width="" or width="5mm" is
  // an error, not the default. The decimal separator is a point, whatever the system's language.
  double number(const QString& attr, double def) {
    if (!r_.attributes().hasAttribute(attr)) return def;
    bool ok = false;
    const double v = r_.attributes().value(attr).toDouble(&ok);
    if (!ok || v < -10000 || v > 10000)
      damaged(QStringLiteral("valor inválido em %1=\"%2\"").arg(attr, r_.attributes().value(attr)));
    return v;
  }

  // Exactly "true" or "false" in lower case; "1", "True" or an empty value stops the load.
  bool flag(const QString& attr, bool def) {
    if (!r_.attributes().hasAttribute(attr)) return def;
    const auto v = r_.attributes().value(attr);
    if (v == u"true"_qs) return true;
    if (v == u"false"_qs) return false;
    damaged(QStringLiteral("valor inválido em %1=\"%2\" (true ou false)").arg(attr, v));
  }

  // Null means the attribute was absent, which readBand relies on to find a group header without a
  // condition. A syntax error is thrown again through damaged() so that it gains the template's
  // name and line.
  std::unique_ptr<Expr> expression(const QString& attr) {
    if (!r_.attributes().hasAttribute(attr)) return nullptr;
    try {
      return parseExpression(r_.attributes().value(attr).toString());
    } catch (const ReportError& e) {
      damaged(e.message());
    }
  }

  void readPage(PageSetup& p) {
    p.size = QSizeF(number(u"width"_qs, 210), number(u"height"_qs, 297));
    p.left = number(u"left"_qs, 10);
    p.top = number(u"top"_qs, 10);
    p.right = number(u"right"_qs, 10);
    p.bottom = number(u"bottom"_qs, 10);
    // The fraction is cut off: copies="2.9" gives 2, while "0.5" gives 0 and is refused below.
    p.copies = int(number(u"copies"_qs, 1));
    p.join = flag(u"join"_qs, false);
    p.sheet = QSizeF(number(u"sheetWidth"_qs, 210), number(u"sheetHeight"_qs, 297));
    if (p.size.width() <= 0 || p.size.height() <= 0 || p.copies < 1) damaged(u"página sem tamanho"_qs);
    // Equality is refused too, since margins of 5 and 5 on a page 10 high would leave no height
    // for bands.
    if (p.top + p.bottom >= p.size.height()) damaged(u"margens maiores que a página"_qs);
    r_.skipCurrentElement();
  }

  // Takes the attributes first and the child objects last: the first readNextStartElement moves
  // the reader away from the band's start tag, and its attributes are gone from then on.
  Band readBand() {
    static const std::pair<const char16_t*, BandKind> kinds[] = {
        {u"reportTitle", BandKind::ReportTitle}, {u"pageHeader", BandKind::PageHeader},
        {u"pageFooter", BandKind::PageFooter},   {u"groupHeader", BandKind::GroupHeader},
        {u"masterData", BandKind::MasterData},   {u"detailData", BandKind::DetailData},
        {u"groupFooter", BandKind::GroupFooter}, {u"summary", BandKind::Summary}};
    Band b;
    const QString kind = required(u"kind"_qs);
    bool known = false;
    // No break is needed because the kind names are distinct, so at most one entry matches. The
    // comparison is case-sensitive.
    for (const auto& [n, k] : kinds)
      if (kind == QStringView(n)) b.kind = k, known = true;
    if (!known) damaged(QStringLiteral("tipo de banda \"%1\" desconhecido").arg(kind));
    b.name = r_.attributes().value(u"name"_qs).toString();
    b.height = number(u"height"_qs, 5);
    if (b.height < 0) damaged(u"altura de banda negativa"_qs);
    b.dataset = r_.attributes().value(u"dataset"_qs).toString();
    b.masterField = r_.attributes().value(u"masterField"_qs).toString();
    b.detailField = r_.attributes().value(u"detailField"_qs).toString();
    b.condition = expression(u"condition"_qs);
    b.visible = expression(u"visible"_qs);
    b.startNewPage = flag(u"startNewPage"_qs, false);
    b.printOnFirstPage = flag(u"printOnFirstPage"_qs, true);
    if ((b.kind == BandKind::MasterData || b.kind == BandKind::DetailData) && b.dataset.isEmpty())
      damaged(u"banda de dados sem dataset"_qs);
    if (b.kind == BandKind::GroupHeader && !b.condition) damaged(u"cabeçalho de grupo sem condition"_qs);
    while (r_.readNextStartElement()) b.objects.push_back(readObject());
    return b;
  }

  // Reads one drawn object. Attributes come first, then the element is finished by exactly one of
  // readElementText or skipCurrentElement, which leaves the reader ready for the band's next
  // child.
  ReportObject readObject() {
    ReportObject o;
    const auto el = r_.name().toString();
    if (el == u"line"_qs) {
      o.kind = ObjectKind::Line;
      // The rectangle holds the two end points, not a normalised area: a line from x1=10 to x2=0
      // has a width of -10. Normalising it would flip some diagonals.
      o.rect =
          QRectF(QPointF(number(u"x1"_qs, 0), number(u"y1"_qs, 0)), QPointF(number(u"x2"_qs, 0), number(u"y2"_qs, 0)));
      // On a line, "width" is the stroke's thickness; the other objects use "lineWidth" for that
      // and "width" for their extent. The early return also means that a line's name and enabled
      // attributes are not read, so findObject can't find it.
      o.style.lineWidth = number(u"width"_qs, 0.2);
      r_.skipCurrentElement();
      return o;
    }
    if (el == u"text"_qs)
      o.kind = ObjectKind::Text;
    else if (el == u"box"_qs)
      o.kind = ObjectKind::Box;
    else if (el == u"image"_qs)
      o.kind = ObjectKind::Image;
    else if (el == u"barcode"_qs)
      o.kind = ObjectKind::Barcode;
    else if (el == u"qrcode"_qs)
      o.kind = ObjectKind::QrCode;
    else
      unexpected();
    o.rect = QRectF(number(u"x"_qs, 0), number(u"y"_qs, 0), number(u"width"_qs, 0), number(u"height"_qs, 0));
    o.name = r_.attributes().value(u"name"_qs).toString();
    o.enabled = flag(u"enabled"_qs, true);
    ObjectStyle& s = o.style;
    // Assigned only when present, so that the default family of ObjectStyle survives; size and
    // lineWidth keep theirs by passing the current value as the default.
    if (r_.attributes().hasAttribute(u"font"_qs)) s.fontFamily = r_.attributes().value(u"font"_qs).toString();
    s.fontSize = number(u"size"_qs, s.fontSize);
    if (s.fontSize <= 0) damaged(u"tamanho de fonte inválido"_qs);
    s.bold = flag(u"bold"_qs, false);
    s.italic = flag(u"italic"_qs, false);
    s.wordWrap = flag(u"wrap"_qs, false);
    s.frame = flag(u"frame"_qs, false);
    s.lineWidth = number(u"lineWidth"_qs, s.lineWidth);
    s.barcodeText = flag(u"text"_qs, true);
    o.numberFormat = r_.attributes().value(u"format"_qs).toString();
    const QString h = r_.attributes().value(u"align"_qs).toString();
    const QString v = r_.attributes().value(u"valign"_qs).toString();
    // Unknown words fall back to left and top without an error, unlike the barcode type and QR
    // level below.
    Qt::Alignment a = h == u"center"_qs ? Qt::AlignHCenter : h == u"right"_qs ? Qt::AlignRight : Qt::AlignLeft;
    a |= v == u"middle"_qs ? Qt::AlignVCenter : v == u"bottom"_qs ? Qt::AlignBottom : Qt::AlignTop;
    s.align = a;
    if (o.kind == ObjectKind::Barcode) {
      const QString type = r_.attributes().value(u"type"_qs).toString();
      if (type.isEmpty() || type == u"code128"_qs)
        s.barcodeType = BarcodeType::Code128;
      else if (type == u"ean13"_qs)
        s.barcodeType = BarcodeType::Ean13;
      else if (type == u"itf"_qs)
        s.barcodeType = BarcodeType::Itf;
      else
        damaged(QStringLiteral("tipo de código de barras \"%1\" desconhecido").arg(type));
    }
    if (o.kind == ObjectKind::QrCode) {
      const QString level = r_.attributes().value(u"level"_qs).toString();
      if (level.isEmpty())
        s.qrLevel = 'M';
      else if (level.size() == 1 && QStringLiteral("LMQH").contains(level))
        s.qrLevel = char(level[0].unicode());
      else
        damaged(QStringLiteral("nível de correção \"%1\" desconhecido").arg(level));
    }
    // Has to run before skipCurrentElement below, while the image's attributes can still be read.
    if (o.kind == ObjectKind::Image) readImage(o);
    if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode || o.kind == ObjectKind::QrCode) {
      // Consumes the element up to its end tag. A child element inside the text is an XML error,
      // which the next line reports.
      o.text = r_.readElementText();
      if (r_.hasError()) damaged(r_.errorString());
      try {
        o.content = parseTextTemplate(o.text);
      } catch (const ReportError& e) {
        damaged(e.message());
      }
    } else {
      r_.skipCurrentElement();
    }
    return o;
  }

  // An expression in "data" wins over "file" and needs no template folder, since the picture is
  // then supplied when the report is prepared.
  void readImage(ReportObject& o) {
    if (r_.attributes().hasAttribute(u"data"_qs)) {
      o.imageData = expression(u"data"_qs);
      return;
    }
    const QString file = required(u"file"_qs);
    if (baseDir_.isEmpty()) damaged(u"imagem sem pasta de modelos"_qs);
    // Only files of the template's own folder: a template never makes the program read elsewhere.
    const QString base = QDir(baseDir_).canonicalPath();
    // The canonical path has ".." and symbolic links resolved and is empty for a missing file, so
    // the prefix test compares real locations. The added slash keeps a sibling out: with base
    // /m/a, the file /m/ab/logo.png doesn't match.
    const QString path = QFileInfo(QDir(baseDir_).filePath(file)).canonicalFilePath();
    if (QDir::isAbsolutePath(file) || path.isEmpty() || !path.startsWith(base + u'/'))
      damaged(QStringLiteral("imagem \"%1\" fora da pasta do modelo ou inexistente").arg(file));
    if (!o.image.load(path)) damaged(QStringLiteral("imagem \"%1\" ilegível").arg(file));
  }

  QXmlStreamReader r_;
  QString name_;
  QString baseDir_;
};

}  // namespace

// The first match in band order wins, and an empty name finds nothing although unnamed objects
// have empty names. The pointer goes into t and dies when t is destroyed or its bands or objects
// are added to or removed.
ReportObject* findObject(Template& t, const QString& name) {
  for (Band& b : t.bands)
    for (ReportObject& o : b.objects)
      if (!name.isEmpty() && o.name == name) return &o;
  return nullptr;
}

// Follows the same rules as findObject: first match, null for an empty name, pointer owned by t.
Band* findBand(Template& t, const QString& name) {
  for (Band& b : t.bands)
    if (!name.isEmpty() && b.name == name) return &b;
  return nullptr;
}

Template parseTemplate(const QByteArray& xml, const QString& name, const QString& baseDir) {
  return Loader(xml, name, baseDir).run();
}

// The path doubles as the template's name in messages, and its folder becomes the only place
// images may come from.
Template loadTemplate(const QString& path) {
  QFile f(path);
  if (!f.exists()) throw ReportError(QStringLiteral("Modelo de relatório não encontrado: %1").arg(path));
  if (!f.open(QIODevice::ReadOnly))
    throw ReportError(QStringLiteral("Modelo de relatório ilegível: %1 (%2)").arg(path, f.errorString()));
  return parseTemplate(f.readAll(), path, QFileInfo(path).absolutePath());
}

QString findTemplate(const QString& fileName, const QStringList& folders) {
  // Only a bare file name is accepted, so the lookup can't be led into another folder by a
  // separator in the name.
  if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\')) return {};
  for (const QString& folder : folders) {
    const QString p = QDir(folder).filePath(fileName);
    // Earlier folders take precedence; a directory that happens to bear the name is passed over.
    if (QFileInfo(p).isFile()) return p;
  }
  return {};
}

}  // namespace vd::report

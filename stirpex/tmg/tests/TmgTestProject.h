#pragma once

#include "TmgProjectWriter.h"
#include "WOptions.h"
#include "WTMGCollection.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

// Every TMG test writes a small project into a fresh folder and loads it,
// with the name options fixed so texts read the same on every machine.
class TmgTest : public ::testing::Test {
protected:
    using Writer = sx::testing::TmgProjectWriter;
    using Person = Writer::Person;
    using Name = Writer::Name;
    using Event = Writer::Event;
    using Relation = Writer::Relation;

    void SetUp() override
    {
        WOptions::SetBool(WOpt::NameSlash, false);
        WOptions::SetBool(WOpt::NameUpper, false);
        WOptions::SetBool(WOpt::PreSuf, true);
        WOptions::SetBool(WOpt::FNValueFlag, false);
        WOptions::SetBool(WOpt::TMGTagSent, true);
        WOptions::SetBool(WOpt::TMGEngage, false);
        WOptions::SetBool(WOpt::SortChildren, true);
    }

    Writer NewProject(const QString& baseName = QStringLiteral("family"))
    {
        Writer w(cv::testing::MakeTempDir(), baseName);
        w.AddStandardTags();
        return w;
    }

    // A person with one primary name.
    static void AddPerson(Writer& w, qint32 id, char sex, const QByteArray& given, const QByteArray& surname)
    {
        Person p;
        p.id = id;
        p.sex = sex;
        w.Add(p);
        Name n;
        n.person = id;
        n.given = given;
        n.surname = surname;
        n.primary = true;
        w.Add(n);
    }

    static std::unique_ptr<WTMGCollection> Load(const Writer& w)
    {
        auto c = std::make_unique<WTMGCollection>(w.Write());
        if (!c->Load())
            return nullptr;
        c->AfterLoad();
        return c;
    }
};

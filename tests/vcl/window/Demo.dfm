object DemoForm: TDemoForm
  Left = 100
  Top = 100
  Width = 400
  Height = 300
  Caption = 'Orvanel VCL Demo'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  OnClose = FormClose
  OnCreate = FormCreate
  OnPaint = FormPaint
  PixelsPerInch = 96
  TextHeight = 13
  object GroupBox1: TGroupBox
    Left = 8
    Top = 4
    Width = 125
    Height = 150
    Caption = 'Source:'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 0
    object ListBox1: TListBox
      Left = 8
      Top = 24
      Width = 109
      Height = 100
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = []
      ItemHeight = 13
      Items.Strings = (
        'one'
        'two'
        'three')
      ParentFont = False
      TabOrder = 0
      OnClick = ListBox1Click
    end
  end
  object Edit1: TEdit
    Left = 8
    Top = 170
    Width = 57
    Height = 21
    TabOrder = 1
    Text = '1.5'
  end
  object Panel1: TPanel
    Left = 180
    Top = 8
    Width = 200
    Height = 150
    Caption = 'Panel1'
    TabOrder = 2
    OnMouseMove = Panel1MouseMove
    OnMouseUp = Panel1MouseUp
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = 'File'
      object Open1: TMenuItem
        Caption = 'Open Source'
        OnClick = Open1Click
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'Exit'
        OnClick = Exit1Click
      end
    end
  end
  object OpenDialog1: TOpenDialog
  end
end
